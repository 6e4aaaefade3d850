// The print job as Ghostscript reads it: the first bytes are fetched before Ghostscript starts
// (to drop a leading "%%File: " line that the port may put before the PostScript), then the
// rest comes from the input descriptor, read as binary. Each Read delivers at most one line.
// A few lines of the job runner's own (the document information) can go in after the job's
// header comments.
#pragma once

#include <cstddef>
#include <string>

namespace ostrel {

class JobInput {
 public:
  static constexpr std::size_t kPrefetchSize = 520;

  explicit JobInput(int fd) : fd_(fd) {}

  // Reads up to kPrefetchSize bytes. Returns false when the job starts with "%%File: " and
  // no line feed follows within those bytes (nothing may then be converted); otherwise skips
  // such a line and returns true.
  bool Prefetch();

  // Puts text into the job (after Prefetch) at the end of its header comments: after the line
  // "%%EndComments" when it comes within the prefetched bytes, else after the first line, so
  // that Ghostscript reads it before the pages and after the comments that would override it,
  // while the job still starts with its own first line. Before the job when even the first line
  // does not end within the prefetched bytes. Nothing is put into an empty job, and the text
  // never counts as delivered job bytes.
  void InsertAfterHeader(const std::string& text);

  // Fills buf with the next bytes up to and including the next line feed, at most len bytes.
  // Returns the number placed, 0 at the end of the job.
  int Read(char* buf, int len);

  // Job bytes handed out so far.
  std::size_t Delivered() const;

 private:
  // Next byte of the job, or -1 at its end.
  int NextByte();

  int fd_;
  std::string prefetch_;
  std::size_t position_ = 0;
  char buffer_[65536];
  std::size_t buffer_len_ = 0;
  std::size_t buffer_pos_ = 0;
  bool at_end_ = false;
  std::size_t delivered_ = 0;
  std::size_t inserted_ = 0;  // bytes of prefetch_ that are not the job's
};

}  // namespace ostrel
