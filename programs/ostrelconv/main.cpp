// ostrelconv: converts Notes mail databases to PDF trees. Without arguments on a desktop it
// opens the wizard; otherwise it works from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_command_line.h"
#include "platform/os/heap_tuning.h"
#include "ui/wizard_app.h"

int main(int argc, char** argv) {
  ostrel::KeepHeapBetweenItems();
  if (argc == 1 && ostrel::ui::DisplayAvailable()) return ostrel::ui::RunWizardProgram(argc, argv);
  std::ios::sync_with_stdio(false);
  return ostrel::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
