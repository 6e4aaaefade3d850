// ostrelconv's command line: parses the arguments, starts the Notes engine, runs the command
// and returns the exit status (0 success, 1 a source or an item failed, 2 usage error).
// Progress and messages go to err, results (folder lists, statuses, summary) to out.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ostrel::cli {

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ostrel::cli
