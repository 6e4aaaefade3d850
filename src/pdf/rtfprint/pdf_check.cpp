/*
 * Decides whether the job runner's output is a finished PDF by reading only its first five bytes
 * and at most its last 1024 bytes, so a large file is never read whole.
 */
#include "pdf/rtfprint/pdf_check.h"

#include <fstream>

namespace ostrel {

namespace {

constexpr std::streamoff kTailBytes = 1024;

}  // namespace

bool IsCompletePdf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char head[5] = {};
  if (!in.read(head, sizeof head) || std::string(head, sizeof head) != "%PDF-") return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // A 600-byte file is searched from offset 0; a 5000-byte file is searched from offset 3976.
  const std::streamoff from = size > kTailBytes ? size - kTailBytes : 0;
  in.seekg(from);
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return tail.find("%%EOF") != std::string::npos;
}

}  // namespace ostrel
