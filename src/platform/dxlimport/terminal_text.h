// Text from an export (subjects, item and file names) on its way to a terminal or log: its
// control characters (C0, DEL, C1) and bidirectional overrides are shown as escapes, so
// that they cannot move the cursor, retitle the terminal or reverse what is shown.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::dxl {

// UTF-8 in, UTF-8 out: "\x1b" for the byte 0x1B, "\u202e" for U+202E; invalid UTF-8 bytes
// as "\xHH".
std::string Printable(std::string_view text);

}  // namespace ostrel::dxl
