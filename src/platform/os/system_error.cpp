#include "platform/os/system_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/paths.h"

namespace ostrel {

SystemError::SystemError(const std::string& operation, const std::string& path, int error_number)
    : SystemError(operation, path, std::string(std::strerror(error_number))) {}

SystemError::SystemError(const std::string& operation, const std::string& path, const std::string& reason)
    : std::runtime_error("cannot " + operation + " " + path + ": " + reason),
      operation_(operation),
      path_(path),
      reason_(reason) {}

void PrepareWritableFolder(const std::string& dir, const std::string& what) {
  errno = 0;
  if (!MakeFolders(dir)) {
    const int error = errno;  // mkdir's reason, before stat sets its own
    struct stat st {};
    const bool not_a_folder = ::stat(dir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    throw SystemError("create " + what, dir, not_a_folder ? ENOTDIR : error ? error : EIO);
  }
  // access() names a read-only file system (EROFS) even for root, who passes the permission bits.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) throw SystemError("write into " + what, dir, errno);
}

}  // namespace ostrel
