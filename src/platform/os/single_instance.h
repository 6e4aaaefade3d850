// The single-instance lock: an flock()ed file named after the mutex name, in the runtime folder.
#pragma once

#include <string>

namespace ostrel {

class SingleInstanceLock {
 public:
  // name: the mutex name, for example "Global\{991267F0-...}"; characters that cannot appear in
  // a file name are replaced. Nothing is taken until TryAcquire.
  explicit SingleInstanceLock(std::string name);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when this process now holds the lock; false when another process holds it
  // (or the lock file cannot be made). The lock is released when the object dies or the
  // process ends.
  bool TryAcquire();

  const std::string& LockPath() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace ostrel
