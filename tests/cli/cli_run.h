// ostrelconv's command line run in this process with string streams: what it wrote where, and
// its exit status. Nobody answers a password prompt.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/run_command_line.h"
#include "mailbox.h"

namespace ostrel::cli {

struct CliOutcome {
  int exit_code = -1;
  std::string out, err;
};

inline CliOutcome RunCliQuietly(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CliOutcome o;
  o.exit_code = RunCommandLine(args, out, err, [](const std::string&) { return std::nullopt; });
  o.out = out.str();
  o.err = err.str();
  return o;
}

// Writes the mailbox of two items the command-line tests convert: one in Sent, one in
// Projects. "" when it was written, else why not.
inline std::string WriteTinyMailbox(const std::string& path) {
  nsfgen::Options options;
  options.profile = "bench";
  options.items = 2;
  options.seed = 1;
  std::string error;
  return nsfgen::Generate(options, path, nullptr, &error) ? "" : error;
}

}  // namespace ostrel::cli
