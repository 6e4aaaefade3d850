/*
 * Stores a list as each value followed by a NUL, so ["a","b"] becomes "a\0b\0". Decoding splits at
 * the NULs, adds no empty piece at the end and keeps a final value that lacks its NUL.
 */
#include "platform/notesapi/schema.h"

namespace lnapi {

std::string EncodeList(const std::vector<std::string>& values) {
  std::string out;
  for (const std::string& v : values) {
    out += v;
    out.push_back('\0');
  }
  return out;
}

std::vector<std::string> DecodeList(std::string_view blob) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < blob.size()) {
    std::size_t nul = blob.find('\0', start);
    if (nul == std::string_view::npos) nul = blob.size();  // damaged: keep the last value
    out.emplace_back(blob.substr(start, nul - start));
    start = nul + 1;
  }
  return out;
}

}  // namespace lnapi
