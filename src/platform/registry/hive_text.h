// The text form of a hive file (UTF-8, LF line ends):
//
//   Ostrel registry hive 1
//   ; lines starting with ";" and blank lines are ignored
//   ["SOFTWARE"]
//   ["SOFTWARE\\GPL Ghostscript"]
//   "Count"=dword:0000012c
//   "Path"="C:\\gs\\bin;\"quoted\"\nsecond line"
//
// Every key has a section line: its full path from the hive root, as a quoted string in which
// the keys are joined by "\" ([""] is the root itself). The value lines that follow belong to
// that key: a quoted name, "=", then a quoted string or "dword:" and 8 hex digits. Sections
// come parent first and in creation order, values in creation order. Inside quotes "\\",
// "\"", "\n", "\r" and "\t" stand for themselves and "\uXXXX" for any other UTF-16 unit
// (other control characters and unpaired surrogates); everything else is plain UTF-8, so any
// UTF-16 text round-trips.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry/reg_tree.h"

namespace ostrel::registry {

std::string SerialiseHive(const RegNode& root);

// Parses text into root (which should be empty). False on any malformed line, with error
// saying which line and why; root is then incomplete and must not be written back.
bool ParseHive(std::string_view text, RegNode& root, std::string& error);

}  // namespace ostrel::registry
