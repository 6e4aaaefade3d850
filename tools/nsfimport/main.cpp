// nsfimport: imports Domino DXL exports into a mailbox (see import_command.h).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iostream>

#include "import_command.h"

namespace {

std::atomic<bool> stopRequested{false};

}  // namespace

int main(int argc, char** argv) {
  // Ctrl-C ends the import cleanly: the partial mailbox is removed.
  struct sigaction action {};
  action.sa_handler = [](int) { stopRequested = true; };
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return ostrel::nsfimport::RunImportCommand({argv + 1, argv + argc}, std::cout, std::cerr, &stopRequested,
                                             ::isatty(STDERR_FILENO) == 1);
}
