/*
 * Looks up the port's Command value in the machine-wide configuration, then runs that program with
 * no arguments and job_fd as standard input, waiting for it to end.
 */
#include "platform/spooler/port_monitor.h"

#include "platform/os/process.h"
#include "platform/os/text.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

namespace ostrel::spooler {

int RunPortJob(std::u16string_view port, int job_fd, std::string* error) {
  RegistryKey key;
  std::u16string command;
  // An empty Command counts as not configured.
  if (key.Open(Hive::LocalMachine, PortConfigurationKey(kVnPortMonitor, port)) != kErrorSuccess ||
      key.QueryString(u"Command", command) != kErrorSuccess || command.empty()) {
    if (error) *error = "the port " + N(port) + " has no command configured";
    return kMonitorPortNotConfigured;
  }
  SpawnOptions options;
  options.stdin_fd = job_fd;
  auto child = Process::Start(N(command), {}, options, error);
  if (!child) return kMonitorCannotStart;
  return child->Wait();
}

}  // namespace ostrel::spooler
