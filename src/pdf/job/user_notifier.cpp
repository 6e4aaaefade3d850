/*
 * Writes each message as UTF-8 and a line feed, flushing after each one; the icon is not used.
 */
#include "pdf/job/user_notifier.h"

#include <ostream>

#include "platform/os/text.h"

namespace ostrel {

void StreamNotifier::ShowMessage(std::u16string_view text, MessageIcon) {
  std::string line = Utf16ToUtf8(text);
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (!(line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n')) out.push_back(line[i]);
  out_ << out << '\n';
  out_.flush();
}

}  // namespace ostrel
