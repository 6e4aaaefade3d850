/*
 * Holds the checks a task runs before converting. IdentityOf reads a file's size and its
 * modification time in nanoseconds with stat. ChangedSources compares that identity with what the
 * plan recorded for the sources the task names. PrepareTaskFolders creates the destination and the
 * state folder, then proves each can be written by creating and removing a probe file in it.
 */
#include "batch/plan_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/paths.h"

namespace ostrel {

namespace {

// Creates and removes a file in dir; false with *error when that fails.
bool CanCreateFileIn(const std::string& dir, std::string* error) {
  // The process id in the probe's name keeps tasks that share a folder from taking the same name,
  // and O_EXCL makes an existing file of that name fail the check rather than be reused.
  const std::string probe = JoinPath(dir, ".ostrel-write-check-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = "cannot write into " + dir + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // The seconds and nanoseconds of the modification time become one count: 2 s and 5 ns give
  // 2000000005.
  return FileIdentity{static_cast<std::uint64_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::vector<std::string> ChangedSources(const BatchPlan& plan, const std::vector<std::size_t>& sources) {
  std::vector<std::string> changed;
  for (std::size_t i : sources) {
    const BatchSource& s = plan.sources[i];
    // A file that is missing and a path that is not a regular file both give nullopt, so both are
    // reported with the same line.
    const std::optional<FileIdentity> now = IdentityOf(s.path);
    if (!now)
      changed.push_back(s.path + " is gone or not a file");
    else if (now->size != s.size || now->modified_ns != s.modified_ns)
      changed.push_back(s.path + " has changed since it was planned (size or modification time)");
  }
  return changed;
}

bool PrepareTaskFolders(const BatchPlan& plan, std::string* error) {
  // The destination is checked before the state folder, and the first folder that fails ends the
  // check, so *error names only that one.
  for (const std::string& dir : {plan.destination, StateFolder(plan)}) {
    if (!MakeFolders(dir)) {
      *error = "cannot create " + dir + ": " + std::strerror(errno);
      return false;
    }
    if (!CanCreateFileIn(dir, error)) return false;
  }
  return true;
}

}  // namespace ostrel
