/*
 * Writes a whole file with plain POSIX calls, going on after interrupted and partial writes, and
 * removes the file when the writing or the close fails.
 */
#include "platform/notesapi/write_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lnapi {

bool WriteWholeFile(const char* path, const std::string& bytes) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes would never finish the loop, so it stops here, and the short count
    // then makes the call fail.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool written = done == bytes.size();
  const bool ok = ::close(fd) == 0 && written;
  if (!ok) ::unlink(path);
  return ok;
}

}  // namespace lnapi
