// The last touches both engines can give a complete PDF before it goes to its final place:
// encryption through qpdf and the item's attachments embedded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/finish/embedded_files.h"
#include "pdf/finish/pdf_protection.h"

namespace ostrel {

struct PdfFinishing {
  // Encrypt with this; nullopt keeps the source's own encryption, if it has any.
  std::optional<PdfProtection> protection;
  std::vector<EmbeddedFile> attachments;

  bool Empty() const { return !protection && attachments.empty(); }
};

// Writes the PDF held in pdf to the new file out_path with finishing. False with *error (and
// no file at out_path) when the PDF cannot be read or written.
bool FinishPdf(std::string_view pdf, const PdfFinishing& finishing, const std::string& out_path,
               std::string* error);

// The same for the PDF file at in_path, opened with password when it is encrypted; a source
// with RC4 encryption and finishing without protection keeps its encryption as it is.
bool FinishPdfFile(const std::string& in_path, const std::string& password, const PdfFinishing& finishing,
                   const std::string& out_path, std::string* error);

}  // namespace ostrel
