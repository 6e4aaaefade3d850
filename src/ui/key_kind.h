// The kind of a key press that the main frame's key filter hands to the wizard (UWM_KEY):
// a plain key press (WM_KEYDOWN) or one with Alt held (WM_SYSKEYDOWN). The key itself is a
// Qt::Key code; for letters and digits these equal the virtual-key codes.
#pragma once

namespace ostrel::ui {

enum class KeyKind { KeyDown, SysKeyDown };

}  // namespace ostrel::ui
