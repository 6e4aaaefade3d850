/*
 * Makes UTF-8 text safe to show. Decode reads one strictly checked code point at a time,
 * IsControlCharacter decides whether it needs escaping, and Printable builds the output, copying
 * every other sequence byte for byte. The wide overload converts to UTF-8 first and then takes the
 * same path.
 */
#include "platform/os/control_text.h"

#include <cstdio>

#include "platform/os/text.h"

namespace ostrel {

namespace {

// The code point at text[i] and its length in bytes; length 0 for an invalid sequence.
char32_t Decode(std::string_view text, std::size_t i, std::size_t* length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  // The length comes from the lead byte: 0xE2 >> 4 is 14, which gives 3. Continuation bytes and
  // bytes of 0xF8 and above give 0.
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  *length = 0;
  if (n == 0 || i + n > text.size()) return 0;
  // 0x7F >> n keeps the lead byte's payload bits, for example the mask 0x0F when n is 3.
  char32_t cp = n == 1 ? b : b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The minimum is indexed by length, so overlong forms such as C0 80 fail.
  const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *length = n;
  return cp;
}

}  // namespace

bool IsControlCharacter(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F || cp == 0x061C;
}

std::string Printable(std::string_view text) {
  std::string out;
  char escape[16];
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    const char32_t cp = Decode(text, i, &length);
    // Only the first byte of an invalid sequence is escaped, and decoding starts again at the next
    // byte, so a lone 0xFF shows as "\xff".
    if (length == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[i]));
      out += escape;
      ++i;
      continue;
    }
    if (IsControlCharacter(cp)) {
      std::snprintf(escape, sizeof escape, cp < 0x100 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(cp));
      out += escape;
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

std::string Printable(std::u16string_view text) { return Printable(Utf16ToUtf8(text)); }

}  // namespace ostrel
