#include "platform/dxlimport/spill_buffer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/os/write_all.h"

namespace ostrel::dxl {

namespace {

// Pieces gathered before a write to the temporary file.
constexpr std::size_t kWriteBytes = 1 << 16;

}  // namespace

SpillBuffer::SpillBuffer(std::string folder, std::size_t memoryLimit)
    : folder_(std::move(folder)), memoryLimit_(memoryLimit) {}

SpillBuffer::~SpillBuffer() {
  if (fd_ >= 0) ::close(fd_);
}

bool SpillBuffer::Spill() {
  if (fd_ < 0) {
    std::string pattern = (folder_.empty() ? std::string(".") : folder_) + "/.nsfimport-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
      error_ = "cannot make a temporary file in " + folder_ + ": " + std::strerror(errno);
      return false;
    }
    // Unlinked at once: the file goes with the process, however it ends.
    ::unlink(name.data());
  }
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0 || !WriteAll(fd_, memory_)) {
    error_ = std::string("cannot write a temporary file: ") + std::strerror(errno);
    return false;
  }
  inFile_ = true;
  memory_.clear();
  return true;
}

bool SpillBuffer::Append(std::string_view bytes) {
  if (!error_.empty()) return false;
  size_ += static_cast<std::int64_t>(bytes.size());
  if (!inFile_) {
    memory_.append(bytes);
    return memory_.size() <= memoryLimit_ || Spill();
  }
  // Once in the file, memory_ gathers small pieces into larger writes.
  memory_.append(bytes);
  return memory_.size() < kWriteBytes || Flush();
}

bool SpillBuffer::Flush() {
  if (!inFile_ || memory_.empty()) return true;
  if (!WriteAll(fd_, memory_)) {
    error_ = std::string("cannot write a temporary file: ") + std::strerror(errno);
    return false;
  }
  memory_.clear();
  return true;
}

void SpillBuffer::Clear() {
  memory_.clear();
  inFile_ = false;
  size_ = readAt_ = 0;
  error_.clear();
}

bool SpillBuffer::Read(char* buffer, std::size_t n) {
  if (static_cast<std::int64_t>(n) > size_ - readAt_ || !Flush()) return false;
  if (!inFile_) {
    memory_.copy(buffer, n, static_cast<std::size_t>(readAt_));
    readAt_ += static_cast<std::int64_t>(n);
    return true;
  }
  while (n > 0) {
    const ssize_t r = ::pread(fd_, buffer, n, readAt_);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    buffer += r;
    n -= static_cast<std::size_t>(r);
    readAt_ += r;
  }
  return true;
}

}  // namespace ostrel::dxl
