/*
 * Looks for the Ghostscript registry key under two names and collects its version subkeys whose
 * names start with a digit. It returns the first version whose two path values can be read and
 * whose interpreter library exists on disk. It also reports whether either key was found at all,
 * so callers can tell "not installed" from "installed but unusable".
 */
#include "pdf/gsdetect/ghostscript_registry.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/os/text.h"
#include "platform/registry/registry.h"

namespace ostrel {

namespace {

// These are the size limits passed to the registry calls: the version name in characters, the two
// path values in bytes.
constexpr std::size_t kVersionNameChars = 20;
constexpr std::size_t kDllBytes = 260;
constexpr std::size_t kLibBytes = 780;

}  // namespace

GhostscriptSearch FindGhostscript() {
  GhostscriptSearch result;
  RegistryKey root;
  std::u16string root_path = u"SOFTWARE\\AFPL Ghostscript";
  if (root.Open(Hive::LocalMachine, root_path) != kErrorSuccess) {
    root_path = u"SOFTWARE\\GPL Ghostscript";
    if (root.Open(Hive::LocalMachine, root_path) != kErrorSuccess) return result;
  }
  result.key_found = true;

  std::vector<std::u16string> versions;
  std::u16string name;
  // Enumeration stops at the first index that fails, so one unreadable name ends the walk.
  for (std::uint32_t i = 0; root.EnumSubKey(i, name, kVersionNameChars) == kErrorSuccess; ++i)
    if (!name.empty() && name[0] >= u'0' && name[0] <= u'9') versions.push_back(name);
  // The version subkeys are opened only after the root key is closed.
  root.Close();

  for (const auto& version : versions) {
    RegistryKey key;
    if (key.Open(Hive::LocalMachine, root_path + u"\\" + version) != kErrorSuccess) continue;
    GhostscriptInstallation found{version, {}, {}};
    // A version missing either value is skipped and the next one is tried.
    if (key.QueryString(u"GS_DLL", found.dll, kDllBytes) != kErrorSuccess) continue;
    if (key.QueryString(u"GS_LIB", found.lib, kLibBytes) != kErrorSuccess) continue;
    key.Close();
    std::error_code ec;
    // Through ec, an error in the existence check counts as a missing file.
    if (std::filesystem::is_regular_file(N(found.dll), ec)) {
      result.installation = std::move(found);
      break;
    }
  }
  return result;
}

}  // namespace ostrel
