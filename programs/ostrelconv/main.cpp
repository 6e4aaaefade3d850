// ostrelconv: converts Notes mail databases to PDF trees. On a desktop, without arguments or
// with the files the desktop opens it with, it opens the wizard; otherwise it works from the
// command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_command_line.h"
#include "platform/os/heap_tuning.h"
#include "ui/wizard_app.h"

int main(int argc, char** argv) {
  ostrel::KeepHeapBetweenItems();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (ostrel::ui::DisplayAvailable() && ostrel::ui::WizardArguments(args))
    return ostrel::ui::RunWizardProgram(argc, argv, args);
  std::ios::sync_with_stdio(false);
  return ostrel::cli::RunCommandLine(args, std::cout, std::cerr);
}
