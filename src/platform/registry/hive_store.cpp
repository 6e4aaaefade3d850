/*
 * Loads and rewrites the registry hive files, one per Hive, in the text form that ParseHive reads
 * and SerialiseHive writes. UpdateHive is the write path. It checks permissions and creates the
 * folder, then takes an exclusive lock on a separate lock file. It loads the current hive, lets
 * the change edit it, and writes it back only when the change reports a difference. Errors come
 * back as status codes, with readable text in error.
 */
#include "platform/registry/hive_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/paths.h"
#include "platform/os/write_all.h"
#include "platform/registry/hive_text.h"

namespace ostrel::registry {

namespace {

std::string Folder(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Closes a descriptor when the scope ends (which also drops an flock held through it).
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool ReadAll(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) return true;
    // An interrupted read is retried; any other failure returns false, with out holding what was
    // read so far.
    if (n < 0 && errno != EINTR) return false;
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
  }
}

long WriteHiveFile(Hive hive, const std::string& path, const RegNode& root, std::string& error) {
  struct stat st {};
  const mode_t mode =
      ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (hive == Hive::CurrentUser ? 0600 : 0644);
  std::string temp = path + ".XXXXXX";
  // The temporary file lies beside the hive, so rename stays on one file system and readers see
  // either the old file or the new one whole.
  Fd out{::mkostemp(temp.data(), O_CLOEXEC)};
  if (out.fd < 0) return error = Reason("cannot create a temporary file beside", path), kErrorRegistryIo;
  const bool ok =
      ::fchmod(out.fd, mode) == 0 && WriteAll(out.fd, SerialiseHive(root)) && ::fsync(out.fd) == 0;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    error = Reason("cannot write", temp);
    ::unlink(temp.c_str());
    return kErrorRegistryIo;
  }
  Fd dir{::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);  // makes the rename itself durable
  return kErrorSuccess;
}

}  // namespace

std::string HivePath(Hive hive) {
  return hive == Hive::LocalMachine ? JoinPath(MachineRoot(), "registry/HKLM.reg")
                                    : JoinPath(UserConfigRoot(), "HKCU.reg");
}

long LoadHive(Hive hive, RegNode& root, std::string& error) {
  const std::string path = HivePath(hive);
  Fd in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) {
    // A hive that does not exist yet is not an error; root is left as it was passed in.
    if (errno == ENOENT) return kErrorSuccess;
    error = Reason("cannot open registry hive", path);
    return errno == EACCES ? kErrorAccessDenied : kErrorRegistryIo;
  }
  std::string text;
  if (!ReadAll(in.fd, text)) return error = Reason("cannot read registry hive", path), kErrorRegistryIo;
  std::string why;
  if (!ParseHive(text, root, why)) {
    error = "registry hive " + path + " is damaged (" + why + "); it is left as it is";
    return kErrorBadDb;
  }
  return kErrorSuccess;
}

long CheckWritable(Hive hive, std::string& error) {
  const std::string path = HivePath(hive);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    // A hive with no write bit counts as read-only even for a user whom access() would let
    // through.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
      return error = "registry hive " + path + " is read-only", kErrorAccessDenied;
  }
  const std::string folder = Folder(path);
  if (::access(folder.c_str(), F_OK) == 0 && ::access(folder.c_str(), W_OK) != 0)
    return error = "registry folder " + folder + " is not writable", kErrorAccessDenied;
  return kErrorSuccess;
}

long UpdateHive(Hive hive, const HiveChange& change, std::string& error) {
  if (const long rc = CheckWritable(hive, error); rc != kErrorSuccess) return rc;
  const std::string path = HivePath(hive);
  if (!MakeFolders(Folder(path), hive == Hive::CurrentUser ? 0700 : 0755))
    return error = Reason("cannot create the folder of", path), kErrorRegistryIo;
  const std::string lock_path = path + ".lock";
  // The lock is taken on a separate file because rename replaces the hive's inode, so a lock on
  // the hive itself would not cover the new file. The lock is held until lock closes at return.
  Fd lock{::open(lock_path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644)};
  if (lock.fd < 0) return error = Reason("cannot open", lock_path), kErrorRegistryIo;
  int rc;
  do rc = ::flock(lock.fd, LOCK_EX);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) return error = Reason("cannot lock", lock_path), kErrorRegistryIo;

  RegNode root;
  if (const long load = LoadHive(hive, root, error); load != kErrorSuccess) return load;
  bool changed = false;
  // A change that fails, or reports no difference, returns its status without anything being
  // written.
  if (const long status = change(root, changed); status != kErrorSuccess || !changed) return status;
  return WriteHiveFile(hive, path, root, error);
}

}  // namespace ostrel::registry
