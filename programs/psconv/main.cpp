// psconv: turns the PostScript print job on standard input into the PDF named by the job
// settings file in the work folder. Started by the printer port; takes no arguments.
#include <cstdio>

#include "pdf/psconv/ps_converter.h"
#include "platform/os/paths.h"

int main() {
  try {
    return ostrel::RunPsConv(ostrel::DefaultPsConvOptions());
  } catch (const ostrel::PathError& e) {
    std::fprintf(stderr, "psconv: %s\n", e.what());
    return 0;
  }
}
