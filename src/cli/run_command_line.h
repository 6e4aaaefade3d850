// ostrelconv's command line: parses the arguments, starts the Notes engine, runs the command
// and returns the exit status (0 success, 1 a source or an item failed, 2 usage error).
// Progress and messages go to err, results (folder lists, statuses, summary) to out.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ostrel::cli {

// Asks for a password after showing prompt, with echo off; nullopt when nobody can be asked.
using PasswordPrompt = std::function<std::optional<std::u16string>(const std::string& prompt)>;

// Passwords not given in files are asked on the controlling terminal.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same with the password prompt given (tests answer it themselves).
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const PasswordPrompt& prompt);

}  // namespace ostrel::cli
