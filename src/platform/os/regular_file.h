// Reading files that outside input names (reports, journals, plans, exports): only regular
// files are read, opened so that a FIFO or a device never blocks the open, and lines are read
// with a bound, so that a file without line ends cannot grow the process without limit.
#pragma once

#include <ext/stdio_filebuf.h>

#include <istream>
#include <memory>
#include <string>

namespace ostrel {

// An input stream over the regular file at path. Throws SystemError (operation "read") when
// the file cannot be opened or is not a regular file (a FIFO, a device, a folder).
class RegularFileStream : public std::istream {
 public:
  explicit RegularFileStream(const std::string& path);

 private:
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buffer_;
};

enum class LineRead {
  Line,          // a whole line, without its "\n"
  Unterminated,  // the last bytes of the file, without a line end (a line cut short)
  TooLong,       // more than max_size bytes without a line end; the rest is not read
  End,           // nothing left
};

LineRead ReadBoundedLine(std::istream& in, std::string& line, std::size_t max_size);

}  // namespace ostrel
