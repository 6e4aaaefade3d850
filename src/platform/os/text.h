// Text conversions of the system: wide text is UTF-16 (std::u16string), the Notes stand-in
// speaks UTF-8, the "ANSI code page" is Windows-1252, and a few files (job settings file,
// header document, installer configuration) are single-byte text with CR LF line ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// UTF-8 <-> UTF-16. Invalid input sequences become U+FFFD; nothing is dropped silently.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The text with every invalid UTF-8 sequence replaced by U+FFFD (valid text is unchanged).
std::string ValidUtf8(std::string_view utf8);
// Appends one code point (at most U+10FFFF, not a surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Windows-1252 <-> UTF-16. Bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D (undefined in 1252) map to the
// C1 control of the same value, as Windows does. A character that 1252 cannot hold becomes '?'.
std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

// Single-byte text files. Encoding: every LF becomes CR LF, every other character
// U+0000..U+00FF becomes the byte of the same value. A character above U+00FF cannot be
// stored: it is written as '?' (the rest of the text is kept) and counted in *unmappable
// when that pointer is given, so callers that must not lose text can refuse or escape it first.
std::string EncodeSingleByte(std::u16string_view text, std::size_t* unmappable = nullptr);

// Decoding: CR LF reads as LF, a lone CR stays, every byte is the character of the same value.
std::u16string DecodeSingleByte(std::string_view bytes);

// Splits decoded single-byte text into lines: a line ends at LF, which is not part of it.
// A final line without LF is still a line; text ending in LF has no empty line after it.
std::vector<std::u16string> SplitLines(std::u16string_view text);

// Writes text in the single-byte encoding (create or truncate) with the given file mode.
// Returns false when the file cannot be written; *unmappable as for EncodeSingleByte.
bool WriteSingleByteFile(const std::string& path, std::u16string_view text, unsigned mode = 0600,
                         std::size_t* unmappable = nullptr);

// Reads a whole single-byte file decoded as above; false when it cannot be read.
bool ReadSingleByteFile(const std::string& path, std::u16string& text);

// ASCII-only case folding, used for names that Windows compares without case.
char16_t AsciiLower(char16_t c);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
std::u16string ToLowerAscii(std::u16string_view s);

// Convenience for literals and narrow ASCII text in wide contexts.
inline std::u16string W(std::string_view utf8) { return Utf8ToUtf16(utf8); }
inline std::string N(std::u16string_view utf16) { return Utf16ToUtf8(utf16); }

}  // namespace ostrel
