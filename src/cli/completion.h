// The shell completion of ostrelconv, written from its option table (option_table.h): every
// option users see, the words an option with a fixed choice takes, directories for DIR,
// files for FILE and for the SOURCEs.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::cli {

// The completion script for shell "bash" (a file for bash-completion's completions folder) or
// "zsh" (an autoloaded function file, "_ostrelconv"); "" for any other shell.
std::string CompletionScript(std::string_view shell);

}  // namespace ostrel::cli
