#include "platform/os/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/system_error.h"

namespace ostrel {

namespace {

// The file descriptor of the regular file at path, opened without blocking (a FIFO with no
// writer would block a plain open) and then switched back to blocking reads.
int OpenRegular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw SystemError("read", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw SystemError("read", path, std::string("it is not a regular file"));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

RegularFileStream::RegularFileStream(const std::string& path)
    : std::istream(nullptr),
      buffer_(std::make_unique<__gnu_cxx::stdio_filebuf<char>>(OpenRegular(path), std::ios::in)) {
  rdbuf(buffer_.get());
}

LineRead ReadBoundedLine(std::istream& in, std::string& line, std::size_t max_size) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::End : LineRead::Unterminated;
    }
    if (c == '\n') return LineRead::Line;
    if (line.size() == max_size) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace ostrel
