// The pictures of the five item kinds, drawn at any size: an envelope (e-mail), a calendar
// sheet (calendar entry), a ticked box (task), a person (contact) and a ruled notebook
// (journal entry). The preview pane shows them at 48 pixels, the item list at 16.
#pragma once

#include <QPixmap>

#include "render/item_preview.h"

namespace ostrel::ui {

// An empty pixmap for PreviewKind::None.
QPixmap KindPicture(PreviewKind kind, int size);

}  // namespace ostrel::ui
