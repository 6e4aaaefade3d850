/*
 * Finds the installed Ghostscript library through the dynamic loader and adds registry keys for it
 * to an HKLM tree. Discover loads each candidate soname, asks it for its revision and absolute
 * path, and then unloads it. VersionText and ResourceFolders turn those results into the version
 * name and the resource search list. The result is cached for the process, and AddGhostscriptKeys
 * writes it below SOFTWARE.
 */
#include "platform/registry/ghostscript_keys.h"

#include <dlfcn.h>
#include <ghostscript/iapi.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel::registry {

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The loader may report the library through a symlinked folder (/lib -> usr/lib); the folder
// is resolved, the file name kept, so the path names the library by its soname.
std::string CanonicalLibraryPath(const std::string& loaded) {
  // A name with no '/', or a folder that realpath cannot resolve, is returned unchanged.
  const std::size_t slash = loaded.find_last_of('/');
  if (slash == std::string::npos) return loaded;
  char* folder = ::realpath(loaded.substr(0, slash).c_str(), nullptr);
  if (!folder) return loaded;
  std::string out = std::string(folder) + loaded.substr(slash);
  std::free(folder);
  return out;
}

// gsapi_revision's number, e.g. 10000 or 9561, as Ghostscript writes it: "10.00.0", "9.56.1".
std::string VersionText(long revision) {
  char buf[32];
  // The thousands give the major number, the tens and hundreds two minor digits, and the units the
  // patch: 9540 gives "9.54.0".
  std::snprintf(buf, sizeof buf, "%ld.%02ld.%ld", revision / 1000, (revision / 10) % 100, revision % 10);
  return buf;
}

// The folders Ghostscript searches for its resources, below the installation prefix of the
// library (".../lib/<triplet>/libgs.so.N" -> "...") or the usual prefixes; existing ones only.
std::string ResourceFolders(const std::string& dll, const std::string& version) {
  std::vector<std::string> prefixes;
  const std::size_t lib = dll.rfind("/lib/");
  // For "/usr/lib/x86_64-linux-gnu/libgs.so.10" the prefix is "/usr". The first prefix holding
  // share/ghostscript/<version> decides, even when none of its four folders exists and the list
  // comes back empty.
  if (lib != std::string::npos) prefixes.push_back(dll.substr(0, lib));
  prefixes.insert(prefixes.end(), {"/usr", "/usr/local"});
  for (const auto& prefix : prefixes) {
    const std::string share = prefix + "/share/ghostscript";
    const std::string home = JoinPath(share, version);
    if (!IsFolder(home)) continue;
    std::string out;
    for (const std::string& folder :
         {home + "/Resource/Init", home + "/lib", home + "/Resource/Font", share + "/fonts"}) {
      if (!IsFolder(folder)) continue;
      if (!out.empty()) out.push_back(';');
      out += folder;
    }
    return out;
  }
  return {};
}

std::optional<InstalledGhostscript> Discover() {
  // Newer sonames are tried first; RTLD_LOCAL keeps the library's symbols out of the global
  // namespace while it is open.
  for (const char* soname : {"libgs.so.10", "libgs.so.9", "libgs.so"}) {
    void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) continue;
    InstalledGhostscript gs;
    gsapi_revision_t revision{};
    auto revision_fn = reinterpret_cast<int (*)(gsapi_revision_t*, int)>(::dlsym(handle, "gsapi_revision"));
    link_map* map = nullptr;
    if (revision_fn && revision_fn(&revision, sizeof revision) == 0 &&
        ::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && map->l_name[0] == '/') {
      gs.version = VersionText(revision.revision);
      gs.dll = CanonicalLibraryPath(map->l_name);
      gs.lib = ResourceFolders(gs.dll, gs.version);
    }
    ::dlclose(handle);
    if (!gs.dll.empty()) return gs;
  }
  return std::nullopt;
}

RegNode& ChildOrNew(RegNode& parent, const std::u16string& name) {
  if (RegNode* child = parent.Child(name)) return *child;
  RegNode& child = parent.AddChild(name);
  // Only nodes created here are flagged synthetic; an existing key stays as it was read from disk.
  child.synthetic = true;
  return child;
}

}  // namespace

const std::optional<InstalledGhostscript>& FindInstalledGhostscript() {
  // A function-local static runs Discover once, even when it finds nothing.
  static const std::optional<InstalledGhostscript> found = Discover();
  return found;
}

void AddGhostscriptKeys(RegNode& hklm_root) {
  const char* hide = std::getenv("OSTREL_HIDE_GHOSTSCRIPT");
  if (hide && std::string(hide) == "1") return;
  // This check runs before the lookup, so a tree that holds its own key never loads the library.
  if (hklm_root.Find({u"SOFTWARE", u"GPL Ghostscript"})) return;
  const auto& gs = FindInstalledGhostscript();
  if (!gs) return;
  RegNode& versions = ChildOrNew(ChildOrNew(hklm_root, u"SOFTWARE"), u"GPL Ghostscript");
  RegNode& key = ChildOrNew(versions, Utf8ToUtf16(gs->version));
  key.SetValue({u"GS_DLL", false, Utf8ToUtf16(gs->dll), 0});
  key.SetValue({u"GS_LIB", false, Utf8ToUtf16(gs->lib), 0});
}

}  // namespace ostrel::registry
