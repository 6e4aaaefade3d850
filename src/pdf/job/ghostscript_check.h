// The converter's check for Ghostscript before each item: found through its registry keys
// (FindGhostscript), or the user is told to install it.
#pragma once

#include <string_view>

#include "pdf/gsdetect/ghostscript_registry.h"
#include "platform/os/user_dialogs.h"

namespace ostrel {

// The message shown when neither Ghostscript key exists (four lines separated by CR LF).
extern const std::u16string_view kGhostscriptMissingMessage;

// Looks for Ghostscript. When neither key opens, shows kGhostscriptMissingMessage through
// dialogs and returns false. Otherwise returns true; found is replaced by the first usable
// version (see FindGhostscript), and left as it was when no version qualifies.
bool DetectGhostscript(UserDialogs& dialogs, GhostscriptInstallation& found);

}  // namespace ostrel
