#include "render/work_files.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

// Writes bytes to a new or truncated file of mode 0600; a partly written file is removed.
bool WriteWorkFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = ::close(fd) == 0 && done == bytes.size();
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool WriteNamed(std::string_view name, const std::string& bytes) {
  try {
    return WriteWorkFile(WorkFilePath(name), bytes);
  } catch (const PathError&) {
    return false;
  }
}

}  // namespace

std::string WorkFilePath(std::string_view name) { return TempFolder() + std::string(name); }

bool WriteScratchFile(std::u16string_view summary) {
  return WriteNamed(kScratchFileName, Utf16ToUtf8(summary));
}

bool WriteRtfWorkFile(std::u16string_view rtf) {
  std::string bytes;
  bytes.reserve(rtf.size());
  for (char16_t c : rtf) bytes.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  return WriteNamed(kRtfWorkFileName, bytes);
}

bool WriteTextWorkFile(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return WriteNamed(kTextWorkFileName, bytes);
}

void DeleteWorkFiles() {
  try {
    for (const char* name : {kScratchFileName, kRtfWorkFileName, kTextWorkFileName})
      ::unlink(WorkFilePath(name).c_str());
  } catch (const PathError&) {
  }
}

}  // namespace ostrel
