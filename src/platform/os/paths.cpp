#include "platform/os/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <unordered_set>
#include <vector>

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

constexpr char kRunFolderPrefix[] = "run-";
constexpr char kRunLockName[] = "run.lock";
// Taken while a run folder is created and while stale ones are removed, so that a cleaner
// never sees a new folder before its owner has locked it.
constexpr char kRunsGuardName[] = "runs.lock";

// "run-<pid>-<hex>": the names PrivateRunFolder makes, and the only ones RunFolder accepts.
bool IsRunFolderName(const std::string& name) {
  const std::size_t prefix = sizeof kRunFolderPrefix - 1;
  if (name.size() <= prefix || name.size() > 64 || name.compare(0, prefix, kRunFolderPrefix) != 0)
    return false;
  for (std::size_t i = prefix; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
  }
  return true;
}

std::string RandomHex() {
  std::random_device random;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%08x%08x", random(), random());
  return buf;
}

int OpenLockFile(const std::string& path, int flags) {
  return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | flags, 0600);
}

bool Flock(int fd, int operation) {
  int rc;
  do rc = ::flock(fd, operation);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// Holds R's guard lock for one scope.
class RunsGuard {
 public:
  explicit RunsGuard(const std::string& r) : fd_(OpenLockFile(JoinPath(r, kRunsGuardName), O_CREAT)) {
    if (fd_ < 0 || !Flock(fd_, LOCK_EX))
      throw PathError("cannot lock " + JoinPath(r, kRunsGuardName) + ": " + std::strerror(errno));
  }
  ~RunsGuard() { ::close(fd_); }
  RunsGuard(const RunsGuard&) = delete;
  RunsGuard& operator=(const RunsGuard&) = delete;

 private:
  int fd_;
};

// True when the run folder dir belongs to no living run: its lock file is missing (a run
// that died while it was being created or removed) or nobody holds its lock.
bool RunFolderIsStale(const std::string& dir) {
  const int fd = OpenLockFile(JoinPath(dir, kRunLockName), 0);
  if (fd < 0) return errno == ENOENT;
  const bool free = Flock(fd, LOCK_EX | LOCK_NB);
  ::close(fd);
  return free;
}

// Callers hold the guard lock.
int RemoveStaleRunFoldersIn(const std::string& r) {
  DIR* listing = ::opendir(r.c_str());
  if (!listing) return 0;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(listing)) {
    const std::string name = e->d_name;
    if (!IsRunFolderName(name)) continue;
    const std::string dir = JoinPath(r, name);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (RunFolderIsStale(dir)) stale.push_back(dir);
  }
  ::closedir(listing);
  for (const std::string& dir : stale) {
    std::error_code ignored;  // a folder that vanished meanwhile is just as good
    std::filesystem::remove_all(dir, ignored);
  }
  return static_cast<int>(stale.size());
}

// The private folders this process has made or checked. A folder found private (ours, not a
// link, mode 0700) stays so: its parent is private too or, for R, the user's runtime folder or a
// sticky temporary folder, where nobody else can swap it. So each is checked once per process,
// not on every use; a run folder is forgotten when its scope removes it.
class CheckedFolders {
 public:
  bool Has(const std::string& dir) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return folders_.count(dir) != 0;
  }
  void Add(const std::string& dir) {
    const std::lock_guard<std::mutex> lock(mutex_);
    folders_.insert(dir);
  }
  // Forgets dir and every folder below it.
  void ForgetTree(const std::string& dir) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::string below = dir + "/";
    for (auto it = folders_.begin(); it != folders_.end();)
      it = *it == dir || it->compare(0, below.size(), below) == 0 ? folders_.erase(it) : std::next(it);
  }

 private:
  std::mutex mutex_;
  std::unordered_set<std::string> folders_;
};

// The folders that passed EnsurePrivateFolder, and the run folders that passed
// CheckRunFolder: a folder that passed one check has not passed the other.
CheckedFolders& PrivateFolders() {
  static CheckedFolders checked;
  return checked;
}
CheckedFolders& RunFolders() {
  static CheckedFolders checked;
  return checked;
}

// dir after check(dir), which runs until it has passed once; checked holds those that passed.
std::string CheckedOnce(std::string dir, void (*check)(const std::string&), CheckedFolders& checked) {
  if (!checked.Has(dir)) {
    check(dir);
    checked.Add(dir);
  }
  return dir;
}

// The run folder named by the environment, after the checks RunFolder promises.
void CheckRunFolder(const std::string& dir) {
  const auto refuse = [&](const std::string& why) {
    return PathError("refusing the run folder \"" + dir + "\" named by " + kRunFolderVariable + ": " + why);
  };
  const std::string r = RuntimeFolder();
  const std::string prefix = r + "/";
  if (dir.compare(0, prefix.size(), prefix) != 0) throw refuse("it is not inside " + r);
  if (!IsRunFolderName(dir.substr(prefix.size())))
    throw refuse("it is not a run folder directly inside " + r);
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0)
    throw refuse(errno == ENOENT ? "it does not exist (its run has ended)" : std::strerror(errno));
  if (S_ISLNK(st.st_mode)) throw refuse("it is a symbolic link");
  if (!S_ISDIR(st.st_mode)) throw refuse("it is not a folder");
  if (st.st_uid != ::geteuid()) throw refuse("it is owned by another user");
  if ((st.st_mode & 077) != 0) throw refuse("it is open to other users");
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
  return CheckedOnce(dir, EnsurePrivateFolder, PrivateFolders());
}

std::string RunFolder() {
  const std::string named = Env(kRunFolderVariable);
  return named.empty() ? RuntimeFolder() : CheckedOnce(named, CheckRunFolder, RunFolders());
}

int RemoveStaleRunFolders() {
  const std::string r = RuntimeFolder();
  RunsGuard guard(r);
  return RemoveStaleRunFoldersIn(r);
}

PrivateRunFolder::PrivateRunFolder() {
  const std::string r = RuntimeFolder();
  RunsGuard guard(r);
  RemoveStaleRunFoldersIn(r);
  const std::string stem = JoinPath(r, kRunFolderPrefix + std::to_string(::getpid()) + "-");
  for (int attempt = 0;; ++attempt) {
    path_ = stem + RandomHex();
    if (::mkdir(path_.c_str(), 0700) == 0) break;
    if (errno != EEXIST || attempt == 8)
      throw PathError("cannot create the run folder " + path_ + ": " + std::strerror(errno));
  }
  lock_fd_ = OpenLockFile(JoinPath(path_, kRunLockName), O_CREAT | O_EXCL);
  if (lock_fd_ < 0 || !Flock(lock_fd_, LOCK_EX)) {
    const std::string reason = std::strerror(errno);
    if (lock_fd_ >= 0) ::close(lock_fd_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    throw PathError("cannot lock the run folder " + path_ + ": " + reason);
  }
  const char* previous = std::getenv(kRunFolderVariable);
  had_previous_ = previous != nullptr;
  if (previous) previous_ = previous;
  ::setenv(kRunFolderVariable, path_.c_str(), 1);
}

PrivateRunFolder::~PrivateRunFolder() {
  if (had_previous_)
    ::setenv(kRunFolderVariable, previous_.c_str(), 1);
  else
    ::unsetenv(kRunFolderVariable);
  std::error_code ignored;  // what cannot be removed now goes with the next stale cleanup
  std::filesystem::remove_all(path_, ignored);
  PrivateFolders().ForgetTree(path_);
  RunFolders().ForgetTree(path_);
  ::close(lock_fd_);
}

std::string TempFolder() {
  return WithSlash(CheckedOnce(JoinPath(RunFolder(), "tmp"), EnsurePrivateFolder, PrivateFolders()));
}

std::string WorkFolder() {
  return WithSlash(CheckedOnce(JoinPath(RunFolder(), "otemp"), EnsurePrivateFolder, PrivateFolders()));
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
