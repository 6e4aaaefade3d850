// vnmon: the "VnPort" port monitor. Started by the spooler for every job as
// "vnmon <port>" with the job on standard input; runs the port's command over it.
#include <cstdio>

#include "platform/os/text.h"
#include "platform/spooler/port_monitor.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vnmon <port>  (the print job on standard input)\n");
    return ostrel::spooler::kMonitorPortNotConfigured;
  }
  std::string error;
  const int rc = ostrel::spooler::RunPortJob(ostrel::W(argv[1]), 0, &error);
  if (!error.empty()) std::fprintf(stderr, "vnmon: %s\n", error.c_str());
  return rc;
}
