/*
 * Builds the DOCINFO pdfmark line from an item's metadata and passes it through a file in the work
 * folder. WriteDocumentInfo creates the file from DocumentInfoMark, and TakeDocumentInfo reads it
 * once and deletes it.
 */
#include "pdf/jobfile/document_info.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace ostrel {

namespace {

// A PostScript hex string of text as UTF-16BE with its byte order mark.
std::string HexString(std::u16string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "<FEFF";
  // Each UTF-16 unit becomes four upper-case hex digits, high nibble first: "A" gives
  // "<FEFF0041>", and a surrogate pair stays two units.
  for (char16_t c : text)
    for (int shift : {12, 8, 4, 0}) out += kHex[(c >> shift) & 0xF];
  return out + ">";
}

void AddText(std::string& mark, const char* key, std::u16string_view text) {
  if (!text.empty()) mark += std::string(" /") + key + " " + HexString(text);
}

}  // namespace

std::string DocumentInfoPath() { return WorkFolder() + kDocumentInfoFileName; }

std::string DocumentInfoMark(const PdfMetadata& metadata) {
  std::string mark = "[";
  AddText(mark, "Title", metadata.title);
  AddText(mark, "Author", metadata.author);
  AddText(mark, "Subject", metadata.subject);
  // The creator is a fixed constant, written as a literal string in parentheses instead of hex.
  mark += std::string(" /Creator (") + kPdfCreator + ")";
  if (const std::string date = PdfDateOf(metadata.creation_date); !date.empty())
    mark += " /CreationDate (" + date + ")";
  return mark + " /DOCINFO pdfmark\n";
}

bool WriteDocumentInfo(const PdfMetadata& metadata, const std::string& path, std::string* error) {
  if (WriteFileBytes(path, DocumentInfoMark(metadata))) return true;
  if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
  return false;
}

std::string TakeDocumentInfo(const std::string& path) {
  std::optional<std::string> mark = ReadFileBytes(path, kMaxDocumentInfoSize);
  ::unlink(path.c_str());
  return mark.value_or("");
}

}  // namespace ostrel
