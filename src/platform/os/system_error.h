// A failure of the file system or the machine, as the user should read it: what was being
// done, to which path, and the system's own reason ("Read-only file system", "Permission
// denied"), never a bare "cannot".
#pragma once

#include <stdexcept>
#include <string>

namespace ostrel {

class SystemError : public std::runtime_error {
 public:
  // operation: what was being done, worded to follow "cannot" ("create the folder").
  // reason: the system's text for error_number (strerror).
  SystemError(const std::string& operation, const std::string& path, int error_number);
  // The same with a reason of our own, for faults that have no errno ("it is not a regular file").
  SystemError(const std::string& operation, const std::string& path, const std::string& reason);

  const std::string& Operation() const { return operation_; }
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string operation_;
  std::string path_;
  std::string reason_;
};

// Creates dir and its missing parents (mode 0755) and checks that files can be made in it.
// Throws SystemError naming the folder and the system's reason: a folder on a read-only file
// system says "Read-only file system" here, before anything is written into it.
void PrepareWritableFolder(const std::string& dir, const std::string& what = "the destination folder");

}  // namespace ostrel
