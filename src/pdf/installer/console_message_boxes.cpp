/*
 * Writes each message box as one line on standard error, with "Error: " in front when the icon is
 * the error icon.
 */
#include "pdf/installer/console_message_boxes.h"

#include <cstdio>

#include "platform/os/text.h"

namespace ostrel {

void ConsoleMessageBoxes::Show(const std::u16string& text, MessageIcon icon) {
  std::fprintf(stderr, "%s%s\n", icon == MessageIcon::Error ? "Error: " : "", N(text).c_str());
}

}  // namespace ostrel
