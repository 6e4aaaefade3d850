#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/paths.h"

namespace ostrel {

namespace {

// "Global\{991267F0-...}" -> "Global_{991267F0-...}.lock": only characters that are safe in a
// file name are kept; the name is bounded so the file name always fits NAME_MAX.
std::string LockFileName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '{' || c == '}' || c == '-' || c == '.';
    out.push_back(keep ? static_cast<char>(c) : '_');
  }
  if (out.size() > 200) out.resize(200);
  if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
  return out + ".lock";
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::string name) {
  try {
    path_ = JoinPath(RuntimeFolder(), LockFileName(name));
  } catch (const PathError&) {
    path_.clear();  // TryAcquire then reports that the lock cannot be taken
  }
}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool SingleInstanceLock::TryAcquire() {
  if (fd_ >= 0) return true;
  if (path_.empty()) return false;
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace ostrel
