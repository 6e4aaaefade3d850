// Decodes the 8-bit text of RTF documents: Windows code pages by number, as RTF names them
// (\ansicpg, and \fcharset through CodePageOfCharset).
#pragma once

#include <iconv.h>

#include <map>
#include <string>
#include <string_view>

namespace ostrel {

// The Windows code page of an RTF \fcharset value, or 0 for "the document's code page".
int CodePageOfCharset(int charset);

// Turns bytes in a Windows code page into UTF-16. 1252 is decoded directly; other code pages
// go through iconv, whose converters are opened once and kept. A byte sequence that the code
// page does not define, or a code page iconv does not know, gives U+FFFD per byte, so no
// text is dropped silently.
class CodePageDecoder {
 public:
  CodePageDecoder() = default;
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;
  ~CodePageDecoder();

  void Decode(int code_page, std::string_view bytes, std::u16string& out);

 private:
  iconv_t Converter(int code_page);
  std::map<int, iconv_t> converters_;
};

}  // namespace ostrel
