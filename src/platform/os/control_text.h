// Control characters in text from outside (mail data, exports, file names): C0 controls, DEL,
// C1 controls and the bidirectional formatting characters. On a terminal they can move the
// cursor, retitle or clear it, or reverse what is shown ("x.exe" displayed as "exe.x"); in a
// created file name they break lines of listings and mislead the same way. Messages show them
// escaped; the naming rules replace them.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// U+0000..U+001F, U+007F..U+009F, and U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069.
bool IsControlCharacter(char32_t cp);

// The text for a terminal or log, UTF-8 in and out: each control character escaped ("\x1b"
// for U+001B, "\u202e" for U+202E), each invalid UTF-8 byte as "\xHH"; everything else as it is.
std::string Printable(std::string_view utf8);
// The same for wide text (a lone surrogate shows as U+FFFD).
std::string Printable(std::u16string_view text);

}  // namespace ostrel
