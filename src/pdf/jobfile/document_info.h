// The document information of the print chain's PDF: the converter writes it for each item as
// a DOCINFO mark into "docinfo.ps" beside the job settings file, and the job runner hands the
// mark to Ghostscript at the start of the print job, so the chain's PDF names the same title,
// author, subject, creator and creation date as the direct engine's.
#pragma once

#include <string>

#include "pdf/jobfile/pdf_metadata.h"

namespace ostrel {

inline constexpr char kDocumentInfoFileName[] = "docinfo.ps";

// The most bytes of a document information file the job runner takes; a longer file is not
// used.
inline constexpr std::size_t kMaxDocumentInfoSize = 64 * 1024;

// The path in the work folder (created on first use).
std::string DocumentInfoPath();

// The PostScript line "[ /Title <...> ... /DOCINFO pdfmark" for metadata: every text as a hex
// string of UTF-16BE with its byte order mark (so no character of an item can end the string
// or add PostScript), the creator kPdfCreator, the creation date as a PDF date when metadata
// has a valid one. Empty texts are left out.
std::string DocumentInfoMark(const PdfMetadata& metadata);

// Writes DocumentInfoMark(metadata) to path (create or truncate, mode 0600). False with *error
// when it cannot be written; no file is left at path then.
bool WriteDocumentInfo(const PdfMetadata& metadata, const std::string& path, std::string* error = nullptr);

// Reads the file at path and removes it. Empty when there is none, it cannot be read or it is
// larger than kMaxDocumentInfoSize.
std::string TakeDocumentInfo(const std::string& path);

}  // namespace ostrel
