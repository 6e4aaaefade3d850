// GMime set-up and small helpers shared by the message reader and the header helpers.
#pragma once

#include <gmime/gmime.h>

#include <memory>
#include <string>
#include <string_view>

namespace mime {

// Initialises GMime once per process (safe from any thread).
void EnsureGMime();

struct GObjectUnref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct ParserOptionsFree {
  void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};
using ParserOptionsPtr = std::unique_ptr<GMimeParserOptions, ParserOptionsFree>;

// Parser options that read raw 8-bit header text as UTF-8, else Windows-1252.
ParserOptionsPtr NewParserOptions();

// The decoded content of a leaf part (transfer encoding undone), held in GMime's buffer so
// that it is not copied again to be read.
class PartContent {
 public:
  explicit PartContent(GMimePart* part);
  std::string_view bytes() const { return bytes_; }

 private:
  GObjectPtr<GMimeStream> stream_;
  std::string_view bytes_;
};

// The decoded content of a leaf part as a string of its own.
std::string PartBytes(GMimePart* part);

// The text with control characters removed (tabs become spaces) and invalid UTF-8 replaced.
std::string CleanText(std::string_view text);

}  // namespace mime
