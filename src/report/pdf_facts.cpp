/*
 * Gathers what a report says of a PDF on disk. The size comes from the file system, the SHA-256
 * from streaming the file through OpenSSL, and the page count from opening it with qpdf. Only a
 * size or hash failure makes the facts absent.
 */
#include "report/pdf_facts.h"

#include <openssl/evp.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace ostrel {

namespace {

int CountPages(const std::string& path, const std::string& password) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // An empty password is passed as no password at all.
    pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
    return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
  } catch (const std::exception&) {
    // Any failure to open or parse, such as a wrong password, gives 0 pages rather than failing
    // the facts.
    return 0;
  }
}

}  // namespace

std::optional<std::string> FileSha256(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  char buffer[65536];
  // The last read is short and returns false, but gcount still holds its bytes, so the loop hashes
  // them before eof ends it.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    if (EVP_DigestUpdate(context.get(), buffer, static_cast<std::size_t>(in.gcount())) != 1)
      return std::nullopt;
    if (in.eof()) break;
  }
  // eof alone is the normal end; badbit means a real read error.
  if (in.bad()) return std::nullopt;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    // Each byte becomes two hex digits, so 32 digest bytes give 64 characters.
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

std::optional<PdfFacts> ReadPdfFacts(const std::string& path, const std::string& password) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> sha = FileSha256(path);
  if (!sha) return std::nullopt;
  return PdfFacts{size, CountPages(path, password), std::move(*sha)};
}

}  // namespace ostrel
