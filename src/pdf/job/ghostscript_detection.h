// Finding the Ghostscript library through its registry keys, as its installer registers them:
// "SOFTWARE\AFPL Ghostscript\<version>" or "SOFTWARE\GPL Ghostscript\<version>" under
// HKEY_LOCAL_MACHINE, each with the values "GS_DLL" (the library) and "GS_LIB" (its resource
// folders joined by ";").
#pragma once

#include <string>
#include <string_view>

#include "pdf/job/user_notifier.h"

namespace ostrel {

// The message shown when neither Ghostscript key exists (four lines separated by CR LF).
extern const std::u16string_view kGhostscriptMissingMessage;

struct GhostscriptPaths {
  std::u16string library;  // "GS_DLL"
  std::u16string gs_lib;   // "GS_LIB": the folders Ghostscript searches for its own files
};

// Looks for Ghostscript. When neither key opens, shows kGhostscriptMissingMessage through
// notifier and returns false. Otherwise returns true; found is replaced by the first version
// (in key order, names starting with a digit) whose "GS_DLL" and "GS_LIB" read and whose
// library file exists, and left as it was when no version qualifies.
bool DetectGhostscript(UserNotifier& notifier, GhostscriptPaths& found);

}  // namespace ostrel
