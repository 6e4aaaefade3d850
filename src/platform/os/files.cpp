/*
 * Whole-file writes and bounded reads on raw descriptors, going on after EINTR. WriteFileBytes
 * opens without following symlinks, writes through WriteAll and unlinks the file on failure.
 * ReadFileBytes reads in 16 KB chunks and gives up as soon as the total would pass the limit.
 */
#include "platform/os/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ostrel {

bool WriteAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes, unsigned mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  // errno is saved before close, so that a write error is still reported after close and unlink
  // have run.
  const int saved = errno;
  const bool closed = ::close(fd) == 0;
  if (written && closed) return true;
  ::unlink(path.c_str());
  if (!written) errno = saved;
  return false;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t max_size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // The limit is checked before the bytes are appended: a file of exactly max_size bytes is
    // read, and with max_size 10 an 11-byte file gives nullopt.
    if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > max_size) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace ostrel
