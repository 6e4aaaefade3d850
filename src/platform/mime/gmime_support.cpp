// GMime set-up and helpers.
#include "platform/mime/gmime_support.h"

#include <mutex>

#include "platform/os/text.h"

namespace mime {

// g_mime_init runs once per process. Every entry point here calls this first, so callers need no
// set-up of their own.
void EnsureGMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

ParserOptionsPtr NewParserOptions() {
  EnsureGMime();
  ParserOptionsPtr options(g_mime_parser_options_new());
  // Charsets tried in this order for raw 8-bit header text. The list ends with nullptr, as the
  // GMime setter expects.
  static const char* kFallback[] = {"UTF-8", "windows-1252", nullptr};
  g_mime_parser_options_set_fallback_charsets(options.get(), kFallback);
  return options;
}

PartContent::PartContent(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (!content) return;
  // The decoded bytes go into a memory stream that this object owns. bytes_ views that stream's
  // byte array, so the view is valid only while this PartContent lives.
  stream_.reset(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(content, stream_.get());
  if (GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream_.get())))
    bytes_ = std::string_view(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

// The temporary PartContent dies at the end of this statement, so its view is copied into a string
// of its own first.
std::string PartBytes(GMimePart* part) { return std::string(PartContent(part).bytes()); }

std::string CleanText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // A tab becomes a space, and other bytes below 0x20 and DEL are dropped. Bytes 0x80 and up
    // pass through for ValidUtf8 to check.
    if (u == '\t')
      out.push_back(' ');
    else if (u >= 0x20 && u != 0x7F)
      out.push_back(c);
  }
  return ostrel::ValidUtf8(out);
}

}  // namespace mime
