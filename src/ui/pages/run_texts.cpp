/*
 * Builds the folder bar's text and checks a destination folder before a run.
 */
#include "ui/pages/run_texts.h"

#include <string>

#include "platform/os/system_error.h"
#include "platform/os/text.h"

namespace ostrel::ui {

namespace {

// The digits are ASCII, so each char widens straight to char16_t: -5 gives "-5".
std::u16string Decimal(long n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string FolderBarText(long k, long n) {
  return u"Saving Folder " + Decimal(k) + u" of " + Decimal(n) + u" ...";
}

std::optional<std::u16string> DestinationProblem(const std::u16string& destination) {
  // Only a SystemError from preparing the folder becomes the message. Any other exception passes
  // on to the caller.
  try {
    PrepareWritableFolder(Utf16ToUtf8(destination));
  } catch (const SystemError& e) {
    return u"PDF File(s) cannot be saved at the following location :-\r\n" + Utf8ToUtf16(e.Path()) +
           u"\r\n\r\n" + Utf8ToUtf16(e.Reason());
  }
  return std::nullopt;
}

}  // namespace ostrel::ui
