// ostrelconv: converts Notes mail databases to PDF trees from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_command_line.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return ostrel::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
