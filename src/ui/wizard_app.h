// The wizard as the program ostrelconv opens it when it is started without arguments on a
// desktop: a display must be there, else the program stays on the command line.
#pragma once

namespace ostrel::ui {

// Whether a display is there for the wizard: DISPLAY or WAYLAND_DISPLAY is set, or Qt is given
// its platform through QT_QPA_PLATFORM.
bool DisplayAvailable();

// Runs the wizard until its window closes: the real dialogs, the single-instance lock, and runs
// whose worker processes are the ostrelconv beside the running program. Returns the exit
// status (1 when a second instance or a missing Notes stand-in ended it at the start).
int RunWizardProgram(int argc, char** argv);

}  // namespace ostrel::ui
