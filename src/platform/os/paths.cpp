#include "platform/os/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ostrel {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  return home.empty() ? std::string("/") : home;
}

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p.push_back('/');
  return p;
}

}  // namespace

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  std::string out = a;
  if (out.back() != '/') out.push_back('/');
  std::size_t skip = 0;
  while (skip < b.size() && b[skip] == '/') ++skip;
  return out + b.substr(skip);
}

bool MakeFolders(const std::string& dir, unsigned mode) {
  if (dir.empty()) return false;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::size_t slash = dir.find_last_of('/', dir.size() > 1 ? dir.size() - 2 : 0);
  if (slash != std::string::npos && slash > 0) MakeFolders(dir.substr(0, slash), 0755);
  if (::mkdir(dir.c_str(), mode) == 0 || errno == EEXIST)
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}

void EnsurePrivateFolder(const std::string& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) {
    const std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0) MakeFolders(dir.substr(0, slash), 0755);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
      throw PathError("cannot create private folder " + dir + ": " + std::strerror(errno));
    if (::lstat(dir.c_str(), &st) != 0)
      throw PathError("cannot inspect private folder " + dir + ": " + std::strerror(errno));
  }
  if (S_ISLNK(st.st_mode)) throw PathError("refusing private folder " + dir + ": it is a symbolic link");
  if (!S_ISDIR(st.st_mode)) throw PathError("refusing private folder " + dir + ": it is not a folder");
  if (st.st_uid != ::geteuid())
    throw PathError("refusing private folder " + dir + ": it is owned by another user");
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
    throw PathError("cannot make private folder " + dir + " private: " + std::strerror(errno));
}

std::string RuntimeFolder() {
  std::string base = Env("XDG_RUNTIME_DIR");
  std::string dir;
  if (!base.empty()) {
    dir = JoinPath(base, "ostrel");
  } else {
    std::string tmp = Env("TMPDIR");
    if (tmp.empty()) tmp = "/tmp";
    dir = JoinPath(tmp, "ostrel-" + std::to_string(::geteuid()));
  }
  EnsurePrivateFolder(dir);
  return dir;
}

std::string RunFolder() { return RuntimeFolder(); }

std::string TempFolder() {
  const std::string dir = JoinPath(RunFolder(), "tmp");
  EnsurePrivateFolder(dir);
  return WithSlash(dir);
}

std::string WorkFolder() {
  const std::string dir = JoinPath(RunFolder(), "otemp");
  EnsurePrivateFolder(dir);
  return WithSlash(dir);
}

std::string MachineRoot() {
  std::string root = Env("OSTREL_SYSROOT");
  if (!root.empty()) return root;
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty()) data = JoinPath(HomeFolder(), ".local/share");
  return JoinPath(data, "ostrel");
}

std::string UserConfigRoot() {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) config = JoinPath(HomeFolder(), ".config");
  return JoinPath(config, "ostrel");
}

std::string WindowsDirectory() { return JoinPath(MachineRoot(), "windows"); }

std::string SystemDirectory() { return JoinPath(WindowsDirectory(), "system32"); }

}  // namespace ostrel
