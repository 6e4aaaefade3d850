// What a report says of a PDF on disk: its size, its number of pages and its SHA-256.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ostrel {

// The SHA-256 of the file's bytes in lower-case hex; nullopt when it cannot be read.
std::optional<std::string> FileSha256(const std::string& path);

struct PdfFacts {
  std::uint64_t size = 0;
  int pages = 0;  // 0 when the PDF cannot be opened (with password) to count them
  std::string sha256;
};

// The facts of the PDF at path; password opens an encrypted one (the open password, "" for
// none). nullopt when the file cannot be read.
std::optional<PdfFacts> ReadPdfFacts(const std::string& path, const std::string& password);

}  // namespace ostrel
