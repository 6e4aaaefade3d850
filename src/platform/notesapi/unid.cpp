/*
 * Converts UNIDs and replica IDs between hexadecimal text and numbers. Hex64 reads exactly 16 hex
 * digits into 64 bits, and HexText writes a value back as 16 zero-padded upper-case digits. Parse
 * reads a 32-digit UNID as two such halves, high then low, so parsing and printing again turns the
 * text's case to upper case.
 */
#include "platform/notesapi/unid.h"

#include <cstdio>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number written as exactly 16 hexadecimal digits.
std::optional<std::uint64_t> Hex64(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = (value << 4) | static_cast<std::uint64_t>(d);
  }
  return value;
}

std::string HexText(std::uint64_t value) {
  char buf[17];
  // Zero-padded to 16 digits, so the value 0xAB prints as "00000000000000AB".
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(value));
  return buf;
}

}  // namespace

std::optional<LNUNID> LNUNID::Parse(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  const std::optional<std::uint64_t> high = Hex64(text.substr(0, 16));
  const std::optional<std::uint64_t> low = Hex64(text.substr(16));
  if (!high || !low) return std::nullopt;
  return LNUNID{*high, *low};
}

// A null UNID gives empty text, not 32 zeros.
std::string LNUNID::Text() const { return IsNull() ? std::string() : HexText(high) + HexText(low); }

// Turns the text into the stored form, so "00ab00cd00ef0011" becomes "00AB00CD00EF0011".
std::optional<std::string> ReplicaIdText(std::string_view text) {
  const std::optional<std::uint64_t> id = Hex64(text);
  return id ? std::optional<std::string>(HexText(*id)) : std::nullopt;
}
