/*
 * Maps RTF charsets to Windows code pages and decodes 8-bit text to UTF-16. Code page 1252 and
 * non-positive code pages go straight to AnsiToWide. Other code pages use an iconv converter to
 * UTF-16LE that is opened on first use and cached per code page, failed opens included. The
 * destructor closes the cached converters.
 */
#include "platform/richedit/code_page.h"

#include <cerrno>
#include <vector>

#include "platform/os/text.h"

namespace ostrel {

namespace {

// iconv_open reports failure as (iconv_t)-1.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

// Code pages without a special case map to "CP" plus the number; for example, 932 becomes "CP932".
std::string IconvName(int code_page) {
  switch (code_page) {
    case 10000: return "MACINTOSH";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case 65001: return "UTF-8";
    default: return "CP" + std::to_string(code_page);
  }
}

}  // namespace

int CodePageOfCharset(int charset) {
  switch (charset) {
    case 0:
    case 2:  // symbol fonts: the bytes name glyphs; keep them as Latin-1-like text
      return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    // Charsets not listed here map to 0, the document's code page.
    default: return 0;
  }
}

CodePageDecoder::~CodePageDecoder() {
  for (auto& [cp, cd] : converters_) {
    if (cd != kNoConverter) iconv_close(cd);
  }
}

iconv_t CodePageDecoder::Converter(int code_page) {
  auto it = converters_.find(code_page);
  if (it != converters_.end()) return it->second;
  // Once 32 code pages are cached, a new code page gets no converter and is not cached, so its
  // bytes decode as U+FFFD.
  if (converters_.size() >= 32) return kNoConverter;  // a hostile document naming many
  iconv_t cd = iconv_open("UTF-16LE", IconvName(code_page).c_str());
  // A failed open is cached as kNoConverter, so it is not retried.
  converters_.emplace(code_page, cd);
  return cd;
}

void CodePageDecoder::Decode(int code_page, std::string_view bytes, std::u16string& out) {
  if (bytes.empty()) return;
  if (code_page == 1252 || code_page <= 0) {
    out += AnsiToWide(bytes);
    return;
  }
  iconv_t cd = Converter(code_page);
  if (cd == kNoConverter) {
    out.append(bytes.size(), u'\uFFFD');
    return;
  }
  // Resets the shift state so that state left over from an earlier call cannot affect these bytes.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // When this buffer fills, iconv reports E2BIG; the loop then drains the buffer and calls iconv
  // again.
  std::vector<char> buffer(bytes.size() * 4 + 8);
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  while (in_left > 0) {
    char* to = buffer.data();
    std::size_t to_left = buffer.size();
    const std::size_t rc = iconv(cd, &in, &in_left, &to, &to_left);
    // Each pair of output bytes forms one little-endian UTF-16 unit.
    for (char* p = buffer.data(); p + 1 < to; p += 2) {
      out.push_back(
          static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)));
    }
    // E2BIG only means the buffer was full. Any other failure consumes one input byte, emits one
    // U+FFFD and resets the converter's state.
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An undefined or incomplete sequence: one replacement character, then go on.
      out.push_back(u'\uFFFD');
      ++in;
      --in_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
}

}  // namespace ostrel
