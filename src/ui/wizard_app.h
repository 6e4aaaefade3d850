// The wizard as the program ostrelconv opens it when it is started on a desktop without
// arguments, or with the files a desktop opens it with: a display must be there, else the
// program stays on the command line.
#pragma once

#include <string>
#include <vector>

namespace ostrel::ui {

// Whether a display is there for the wizard: DISPLAY or WAYLAND_DISPLAY is set, or Qt is given
// its platform through QT_QPA_PLATFORM.
bool DisplayAvailable();

// Whether the program's arguments (without its name) are for the wizard: none, or only
// existing files and folders, as a desktop passes the files the user opened with the program.
// An option, or a name that does not exist, is for the command line, which explains it.
bool WizardArguments(const std::vector<std::string>& args);

// Runs the wizard until its window closes: the real dialogs, the single-instance lock, and runs
// whose worker processes are the ostrelconv beside the running program. Returns the exit
// status (1 when a second instance or a missing Notes stand-in ended it at the start). files
// are listed on page 0 at the start, as the file chooser lists them.
int RunWizardProgram(int argc, char** argv, const std::vector<std::string>& files = {});

}  // namespace ostrel::ui
