/*
 * Waits for the job runner's PDF by polling its size every 20 ms. Once two polls in a row see the
 * same positive size, it runs the head-and-tail completeness test; otherwise it gives up at the
 * deadline.
 */
#include "pdf/rtfprint/pdf_wait.h"

#include <sys/stat.h>

#include <fstream>
#include <thread>

namespace ostrel {

namespace {

constexpr std::streamoff kTailBytes = 1024;
constexpr auto kPollInterval = std::chrono::milliseconds(20);

long long FileSize(const std::string& path) {
  struct stat st {};
  // A missing path and anything that is not a regular file both give -1, which never counts as a
  // settled size.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
}

}  // namespace

bool IsCompletePdf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char head[5] = {};
  if (!in.read(head, sizeof head) || std::string(head, sizeof head) != "%PDF-") return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff from = size > kTailBytes ? size - kTailBytes : 0;
  in.seekg(from);
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return tail.find("%%EOF") != std::string::npos;
}

bool WaitForCompletePdf(const std::string& path, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  long long last_size = -1;
  for (;;) {
    const long long size = FileSize(path);
    // A match needs two polls with the same positive size, so the earliest success comes one
    // interval after the file stops growing.
    if (size > 0 && size == last_size && IsCompletePdf(path)) return true;
    last_size = size;
    // The deadline is checked only after a poll, so even a zero timeout looks at the file once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace ostrel
