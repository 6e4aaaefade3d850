// A value gathered in pieces (an attachment, rich-text markup) that stays in memory while it
// is small and moves to an unlinked temporary file when it grows, so that memory stays
// bounded whatever the size of the value. The database writer then reads it back once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/notesapi/nsf_writer.h"

namespace ostrel::dxl {

class SpillBuffer : public NsfValueSource {
 public:
  // folder: where the temporary file is made. memoryLimit: bytes held in memory at most.
  explicit SpillBuffer(std::string folder, std::size_t memoryLimit = 1 << 20);
  ~SpillBuffer() override;
  SpillBuffer(const SpillBuffer&) = delete;
  SpillBuffer& operator=(const SpillBuffer&) = delete;

  // Adds bytes at the end. False (with Error() set) when the temporary file cannot be made
  // or written; the buffer then stays failed until Clear.
  bool Append(std::string_view bytes);
  // Empties the buffer for the next value (the temporary file is kept for reuse).
  void Clear();
  const std::string& Error() const { return error_; }

  // Reading, from the start, after the last Append.
  std::int64_t Size() const override { return size_; }
  bool Read(char* buffer, std::size_t n) override;

 private:
  bool Spill();
  bool Flush();

  std::string folder_;
  std::size_t memoryLimit_;
  std::string memory_;  // the value while in memory; then what is not yet written
  int fd_ = -1;
  bool inFile_ = false;
  std::int64_t size_ = 0, readAt_ = 0;
  std::string error_;
};

}  // namespace ostrel::dxl
