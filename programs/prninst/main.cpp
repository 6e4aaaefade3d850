// prninst: installs the virtual printer "Vantor PS Printer". Usage: prninst <access word>
#include <exception>
#include <iostream>

#include "pdf/installer/console_message_boxes.h"
#include "pdf/installer/installer.h"

int main(int argc, char** argv) {
  try {
    ostrel::ConsoleMessageBoxes boxes;
    return ostrel::RunInstaller(std::vector<std::string>(argv + 1, argv + argc), ostrel::DefaultInstallerOptions(),
                                std::cout, boxes);
  } catch (const std::exception&) {
    std::cout << "Fatal Error: MFC initialization failed\n" << std::flush;
    return 1;
  }
}
