// The print helper's finishing order: what the converter asks of the print chain beyond the
// print itself (AES-256 instead of Ghostscript's RC4, attachments to embed). The converter
// writes it as "pdffinish.json" beside the job settings file only when there is something to
// ask, and removes it after the item; the print helper reads it once the PDF is written. It
// holds no password: those stay in the job settings file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdf/finish/embedded_files.h"
#include "pdf/jobfile/pdf_settings.h"

namespace ostrel {

inline constexpr char kFinishingFileName[] = "pdffinish.json";

struct FinishingOrder {
  EncryptionMethod method = EncryptionMethod::Rc4;
  std::vector<EmbeddedFile> attachments;
};

// The file's path in the work folder.
std::string FinishingFilePath();

// Writes order to path (create or truncate, mode 0600); false with *error.
bool WriteFinishingFile(const FinishingOrder& order, const std::string& path, std::string* error);

// Reads the order at path: the default order (nothing asked) when there is no file; nullopt
// with *error when the file cannot be read or does not hold an order.
std::optional<FinishingOrder> ReadFinishingFile(const std::string& path, std::string* error);

}  // namespace ostrel
