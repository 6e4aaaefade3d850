/*
 * Builds the help index path from the program folder and opens it, or shows a message when that
 * file is not there.
 */
#include "ui/help.h"

#include <filesystem>

#include "platform/os/text.h"

namespace ostrel::ui {

std::string HelpIndexPath(const std::string& program_folder) {
  // lexically_normal folds "bin/.." away: "/opt/ostrel/bin" gives
  // "/opt/ostrel/share/ostrel/help/index.html".
  return (std::filesystem::path(program_folder) / ".." / "share" / "ostrel" / "help" / "index.html")
      .lexically_normal()
      .string();
}

void OpenHelp(UserDialogs& dialogs, const std::string& program_folder) {
  const std::string index = HelpIndexPath(program_folder);
  // With an error code the check does not throw; a failed check counts as a missing file.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(index, ec)) {
    // The design's words for a help that is not installed.
    dialogs.ShowMessage(u"ostrelconv.chm file not exist, please reinstall software ",
                        MessageIcon::Information);
    return;
  }
  dialogs.OpenUrl(Utf8ToUtf16(index));
}

}  // namespace ostrel::ui
