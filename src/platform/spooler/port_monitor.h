// The redirect port monitor "VnPort": for a job on one of its ports it starts the program named
// by the port's "Command" value (in the port's configuration key) with the job's data on
// standard input, and waits for it. The spooler starts the monitor's program (vnmon) once per
// job with the port name as its argument and the job on its standard input.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::spooler {

inline constexpr std::u16string_view kVnPortMonitor = u"VnPort";

// Exit codes of the monitor itself; otherwise it ends with the code of the port's program.
inline constexpr int kMonitorPortNotConfigured = 120;
inline constexpr int kMonitorCannotStart = 121;

// Runs the port's command over the job on descriptor job_fd. Returns the command's exit code
// (as Process::Wait gives it) or one of the monitor's own codes; error says why for those.
int RunPortJob(std::u16string_view port, int job_fd, std::string* error);

}  // namespace ostrel::spooler
