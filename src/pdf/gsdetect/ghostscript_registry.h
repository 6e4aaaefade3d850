// Finding the installed Ghostscript through its registry keys, as the converter and the
// installer both do: "SOFTWARE\AFPL Ghostscript", else "SOFTWARE\GPL Ghostscript" under
// HKEY_LOCAL_MACHINE; of its version subkeys (names starting with a digit, in enumeration
// order, read into 20 characters, so a longer name ends the enumeration) the first whose
// "GS_DLL" (at most 129 characters) and "GS_LIB" (at most 389) can be read and whose "GS_DLL"
// file exists. Shows nothing: callers decide what the user sees.
#pragma once

#include <optional>
#include <string>

namespace ostrel {

struct GhostscriptInstallation {
  std::u16string version;  // the version subkey's name
  std::u16string dll;      // "GS_DLL": the interpreter library
  std::u16string lib;      // "GS_LIB": search folders separated by ";" (may be empty)
};

struct GhostscriptSearch {
  bool key_found = false;  // false: neither Ghostscript key exists ("not installed")
  std::optional<GhostscriptInstallation> installation;  // the first usable version
};

GhostscriptSearch FindGhostscript();

}  // namespace ostrel
