// The wizard's help: the user guide as HTML, in share/ostrel/help beside the program's bin
// folder (installed, and in the build tree alike), opened in the desktop's browser.
#pragma once

#include <string>

#include "platform/os/user_dialogs.h"

namespace ostrel::ui {

// The help's first page for the program in program_folder: program_folder/../share/ostrel/
// help/index.html, in its normal form.
std::string HelpIndexPath(const std::string& program_folder);

// Opens the help of the program in program_folder with the desktop's handler; when it is not
// there, tells "ostrelconv.chm file not exist, please reinstall software " instead.
void OpenHelp(UserDialogs& dialogs, const std::string& program_folder);

}  // namespace ostrel::ui
