/*
 * Serves the print job to Ghostscript's input callback one line at a time from two sources: first
 * a prefetched head, where a leading "%%File: " line may be skipped and extra text inserted, then
 * the descriptor, read in 64 KiB blocks. position_ marks the next unread byte of the head, and
 * InsertAfterHeader searches from it. Delivered subtracts the inserted bytes.
 */
#include "pdf/psconv/job_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ostrel {

bool JobInput::Prefetch() {
  char buf[kPrefetchSize];
  std::size_t n = 0;
  // A single read may return fewer bytes than asked for, so it loops until 520 bytes, the end of
  // input or an error.
  while (n < kPrefetchSize) {
    const ssize_t got = ::read(fd_, buf + n, kPrefetchSize - n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    n += static_cast<std::size_t>(got);
  }
  prefetch_.assign(buf, n);
  position_ = 0;
  constexpr char kFileLine[] = "%%File: ";
  constexpr std::size_t kFileLineLen = sizeof kFileLine - 1;
  if (n > kFileLineLen && std::memcmp(buf, kFileLine, kFileLineLen) == 0) {
    const std::size_t lf = prefetch_.find('\n', kFileLineLen);
    if (lf == std::string::npos) return false;
    position_ = lf + 1;
  }
  return true;
}

void JobInput::InsertAfterHeader(const std::string& text) {
  if (position_ >= prefetch_.size() || text.empty()) return;
  // The end of the line that ends the header comments, else of the first line; a first line
  // longer than the prefetched bytes cannot be split, so the text then goes first.
  std::size_t at = prefetch_.find("\n%%EndComments", position_);
  // Example: the head "%!PS\n%%EndComments\n..." finds the marker at 4 and its line feed at 18,
  // and the text is inserted at 19.
  at = prefetch_.find('\n', at == std::string::npos ? position_ : at + 1);
  prefetch_.insert(at == std::string::npos ? position_ : at + 1, text);
  inserted_ += text.size();
}

int JobInput::NextByte() {
  if (position_ < prefetch_.size()) return static_cast<unsigned char>(prefetch_[position_++]);
  if (buffer_pos_ == buffer_len_) {
    if (at_end_) return -1;
    ssize_t got;
    do {
      got = ::read(fd_, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      // Once the descriptor reports its end or an error, no further read is made.
      at_end_ = true;
      return -1;
    }
    buffer_len_ = static_cast<std::size_t>(got);
    buffer_pos_ = 0;
  }
  return static_cast<unsigned char>(buffer_[buffer_pos_++]);
}

int JobInput::Read(char* buf, int len) {
  if (len <= 0) return 0;
  int placed = 0;
  while (placed < len) {
    const int c = NextByte();
    if (c < 0) break;
    buf[placed++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  delivered_ += static_cast<std::size_t>(placed);
  return placed;
}

// Clamped at zero so that the unsigned difference cannot wrap.
std::size_t JobInput::Delivered() const { return delivered_ > inserted_ ? delivered_ - inserted_ : 0; }

}  // namespace ostrel
