// Ghostscript's registry keys, answered from the installed Ghostscript library the way its
// Windows installer registers them: "SOFTWARE\GPL Ghostscript\<version>" with "GS_DLL" (the
// library file) and "GS_LIB" (its resource search folders joined by ";").
#pragma once

#include <optional>
#include <string>

#include "platform/registry/reg_tree.h"

namespace ostrel::registry {

struct InstalledGhostscript {
  std::string version;  // "10.00.0"
  std::string dll;      // "/usr/lib/x86_64-linux-gnu/libgs.so.10"
  std::string lib;      // "/usr/share/ghostscript/10.00.0/Resource/Init;..."
};

// The Ghostscript library the dynamic loader finds, asked for its own revision; nullopt when
// none is installed. Looked up once per process.
const std::optional<InstalledGhostscript>& FindInstalledGhostscript();

// Adds the synthesized "SOFTWARE\GPL Ghostscript" keys to an HKLM tree read from disk, unless
// the tree holds that key itself, OSTREL_HIDE_GHOSTSCRIPT=1 is set, or none is installed.
void AddGhostscriptKeys(RegNode& hklm_root);

}  // namespace ostrel::registry
