// LNStringTranslate: native UTF-8 to and from UTF-16. Unlike the lenient helpers of
// platform/os/text.h, invalid input fails here, so callers can take their fallback.
#include <cstring>
#include <string>

#include "platform/notesapi/lnstring.h"
#include "platform/notesapi/status.h"
#include "platform/os/text.h"

namespace {

// Accepts only well-formed UTF-8. It rejects stray continuation bytes, lead bytes of 0xF8 and
// above, sequences cut short by the end, overlong forms, surrogates and code points above
// U+10FFFF. For example, C0 80 decodes to 0 with length 2, which is below the minimum 0x80, so it
// is rejected.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut short at the end fails here, before any byte past the end is read.
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// A high surrogate must be followed at once by a low one, and that pair is skipped together. A low
// surrogate that comes first, or stands alone, fails.
bool IsValidUtf16(std::u16string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Writes the UTF-16 units with no byte-order mark. The two-byte terminator is added only when it
// fits, so "ab" (4 bytes) into a 4-byte buffer comes out unterminated, and into a 6-byte buffer
// comes out terminated.
LNSTATUS LNStringTranslate(const LNString& input, LNCHARSET to, LNINT outBufferBytes, char* outBuffer) {
  if (to != LNCHARSET_UNICODE) return lnapi::Fail(LNERR_UNKNOWN_CHARSET);
  if (outBuffer == nullptr || outBufferBytes < 0) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  if (!IsValidUtf8(input.Native())) return lnapi::Fail(LNERR_TRANSLATE);
  const std::u16string wide = ostrel::Utf8ToUtf16(input.Native());
  const std::size_t bytes = wide.size() * sizeof(char16_t);
  // The size check comes before any byte is written, so a buffer that is too small is left
  // untouched.
  if (bytes > static_cast<std::size_t>(outBufferBytes)) return lnapi::Fail(LNERR_BUFFER_TOO_SMALL);
  // UTF-16 units, not a C string: the terminator below is written when it fits.
  std::memcpy(outBuffer, wide.data(), bytes);  // NOLINT(bugprone-not-null-terminated-result)
  if (bytes + sizeof(char16_t) <= static_cast<std::size_t>(outBufferBytes))
    std::memset(outBuffer + bytes, 0, sizeof(char16_t));
  return LNNOERROR;
}

// Reads UTF-16 units from input up to the first NUL unit, checks that the pairs are well formed,
// and sets output to the UTF-8 text.
LNSTATUS LNStringTranslate(const void* input, LNINT inputBytes, LNCHARSET from, LNString* output) {
  if (from != LNCHARSET_UNICODE) return lnapi::Fail(LNERR_UNKNOWN_CHARSET);
  if (output == nullptr || inputBytes < 0 || (input == nullptr && inputBytes > 0))
    return lnapi::Fail(LNERR_INVALID_PARAMETER);
  // Integer division drops an odd trailing byte, so 7 input bytes give 3 units.
  std::u16string wide(static_cast<std::size_t>(inputBytes) / sizeof(char16_t), u'\0');
  if (!wide.empty()) std::memcpy(wide.data(), input, wide.size() * sizeof(char16_t));
  // Text after the first NUL unit is dropped, so it is never checked or converted.
  const std::size_t nul = wide.find(u'\0');
  if (nul != std::u16string::npos) wide.resize(nul);
  if (!IsValidUtf16(wide)) return lnapi::Fail(LNERR_TRANSLATE);
  const std::string utf8 = ostrel::Utf16ToUtf8(wide);
  return output->Setup(utf8.data(), static_cast<LNINT>(utf8.size()));
}
