// Passwords for the PDF settings come from a file or from a prompt on the terminal, never from
// the command line (where every user of the machine could read them).
#pragma once

#include <optional>
#include <string>

namespace ostrel::cli {

// The first line of the file (UTF-8, without its line end). nullopt, with *error, when the
// file cannot be read.
std::optional<std::u16string> ReadPasswordFile(const std::string& path, std::string* error);

// A password file that tasks on other machines read must be readable and writable by its owner
// only (mode 0600 or 0400). False with *error (naming the file and its mode) otherwise.
bool OwnerOnlyFile(const std::string& path, std::string* error);

// Asks on the controlling terminal with echo off. nullopt when the process has no terminal.
std::optional<std::u16string> PromptPassword(const std::string& prompt);

}  // namespace ostrel::cli
