// prninst: installs the virtual printer "Vantor PS Printer". Usage: prninst <access word>
#include <exception>
#include <iostream>

#include "pdf/installer/installer.h"
#include "platform/os/user_dialogs.h"

int main(int argc, char** argv) {
  try {
    // Message boxes become lines on standard error.
    ostrel::StreamDialogs boxes(std::cerr, ostrel::Answer::No, "Error: ");
    return ostrel::RunInstaller(std::vector<std::string>(argv + 1, argv + argc),
                                ostrel::DefaultInstallerOptions(), std::cout, boxes);
  } catch (const std::exception&) {
    std::cout << "Fatal Error: MFC initialization failed\n" << std::flush;
    return 1;
  }
}
