#include "platform/notesapi/base64.h"

namespace lnapi {

namespace {

int SymbolValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool Base64Decoder::Feed(std::string_view text, std::string* out) {
  for (char c : text) {
    if (IsSpace(c)) continue;
    if (failed_) {
      // Counted on for the size the whole text stands for, no longer decoded.
      if (c != '=') ++symbols_;
      continue;
    }
    if (c == '=' && padding_ < 2 && symbols_ % 4 >= 2) {
      ++padding_;
      continue;
    }
    const int v = SymbolValue(c);
    if (v < 0 || padding_ > 0) {
      ++symbols_;
      failed_ = true;
      continue;
    }
    ++symbols_;
    buffer_ = (buffer_ << 6) | static_cast<std::uint32_t>(v);
    bits_ += 6;
    if (bits_ >= 8) {
      bits_ -= 8;
      out->push_back(static_cast<char>((buffer_ >> bits_) & 0xFF));
      buffer_ &= (1u << bits_) - 1;
    }
  }
  return !failed_;
}

bool Base64Decoder::Complete() const {
  if (failed_) return false;
  switch (symbols_ % 4) {
    case 0: return padding_ == 0;
    case 2: return padding_ == 0 || padding_ == 2;
    case 3: return padding_ == 0 || padding_ == 1;
    default: return false;
  }
}

std::string DecodeBase64(std::string_view text) {
  std::string out;
  Base64Decoder().Feed(text, &out);
  return out;
}

std::string EncodeBase64(std::string_view bytes, std::size_t lineLength) {
  static const char kSymbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t column = 0;
  auto put = [&](char c) {
    out.push_back(c);
    if (lineLength && ++column == lineLength) {
      out.push_back('\n');
      column = 0;
    }
  };
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    put(kSymbols[(group >> 18) & 63]);
    put(kSymbols[(group >> 12) & 63]);
    put(i + 1 < bytes.size() ? kSymbols[(group >> 6) & 63] : '=');
    put(i + 2 < bytes.size() ? kSymbols[group & 63] : '=');
  }
  if (lineLength && column) out.push_back('\n');
  return out;
}

}  // namespace lnapi
