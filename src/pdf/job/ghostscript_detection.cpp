#include "pdf/job/ghostscript_detection.h"

#include <unistd.h>

#include <vector>

#include "platform/os/text.h"
#include "platform/registry/registry.h"

namespace ostrel {

const std::u16string_view kGhostscriptMissingMessage =
    u"Ghostscript needs to be installed to convert NSF file(s) to PDF file(s).\r\n"
    u" Download the Ghostscript from the following url :\r\n"
    u" https://ghostscript.com/releases/gsdnld.html\r\n"
    u" Start the conversion again after installing Ghostscript.";

namespace {

constexpr std::u16string_view kAfplKey = u"SOFTWARE\\AFPL Ghostscript";
constexpr std::u16string_view kGplKey = u"SOFTWARE\\GPL Ghostscript";
// Buffer sizes of the lookups: a version name of 20 characters or more ends the enumeration,
// "GS_DLL" may hold 129 characters and "GS_LIB" 389 (UTF-16 with the terminating zero).
constexpr std::size_t kVersionNameChars = 20;
constexpr std::size_t kLibraryBytes = 260;
constexpr std::size_t kSearchBytes = 780;

bool FileExists(const std::u16string& path) { return ::access(Utf16ToUtf8(path).c_str(), F_OK) == 0; }

}  // namespace

bool DetectGhostscript(UserNotifier& notifier, GhostscriptPaths& found) {
  RegistryKey root;
  std::u16string root_path(kAfplKey);
  if (root.Open(Hive::LocalMachine, root_path) != kErrorSuccess) {
    root_path = kGplKey;
    if (root.Open(Hive::LocalMachine, root_path) != kErrorSuccess) {
      notifier.ShowMessage(kGhostscriptMissingMessage, MessageIcon::Information);
      return false;
    }
  }
  std::vector<std::u16string> versions;
  std::u16string name;
  for (std::uint32_t index = 0; root.EnumSubKey(index, name, kVersionNameChars) == kErrorSuccess; ++index)
    if (!name.empty() && name[0] >= u'0' && name[0] <= u'9') versions.push_back(name);
  root.Close();

  for (const std::u16string& version : versions) {
    RegistryKey key;
    if (key.Open(Hive::LocalMachine, root_path + u"\\" + version) != kErrorSuccess) continue;
    std::u16string library, gs_lib;
    if (key.QueryString(u"GS_DLL", library, kLibraryBytes) != kErrorSuccess) continue;
    if (key.QueryString(u"GS_LIB", gs_lib, kSearchBytes) != kErrorSuccess) continue;
    key.Close();
    if (FileExists(library)) {
      found.library = library;
      found.gs_lib = gs_lib;
      break;
    }
  }
  return true;
}

}  // namespace ostrel
