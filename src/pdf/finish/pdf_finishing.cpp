/*
 * Loads a PDF with qpdf, either from memory or from a file with an optional password, and hands it
 * to one shared writer. The writer embeds the attachments, applies encryption and writes out_path.
 * Both entry points suppress qpdf warnings and turn qpdf exceptions into error text. On every
 * failure after loading, the writer removes out_path so no partial file is left.
 */
#include "pdf/finish/pdf_finishing.h"

#include <unistd.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace ostrel {

namespace {

// Attachments are registered before the writer is built so that they are part of the document it
// writes.
bool Write(QPDF& pdf, const PdfFinishing& finishing, const std::string& out_path, std::string* error) {
  try {
    EmbedFiles(pdf, finishing.attachments);
    QPDFWriter writer(pdf, out_path.c_str());
    // Without protection, the writer keeps qpdf's default handling of the source's encryption.
    if (finishing.protection && !SetEncryption(writer, *finishing.protection, error)) {
      ::unlink(out_path.c_str());
      return false;
    }
    // Attachment contents are read during this call, so an unreadable attachment throws here and
    // ends in the catch below.
    writer.write();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = std::string("cannot write the PDF: ") + e.what();
  }
  ::unlink(out_path.c_str());
  return false;
}

}  // namespace

bool FinishPdf(std::string_view bytes, const PdfFinishing& finishing, const std::string& out_path,
               std::string* error) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  try {
    pdf.processMemoryFile("PDF", bytes.data(), bytes.size());
  } catch (const std::exception& e) {
    if (error) *error = std::string("cannot read the PDF: ") + e.what();
    return false;
  }
  return Write(pdf, finishing, out_path, error);
}

bool FinishPdfFile(const std::string& in_path, const std::string& password, const PdfFinishing& finishing,
                   const std::string& out_path, std::string* error) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  try {
    // An empty password passes null, so qpdf opens the file without one.
    pdf.processFile(in_path.c_str(), password.empty() ? nullptr : password.c_str());
  } catch (const std::exception& e) {
    if (error) *error = "cannot read the PDF " + in_path + ": " + e.what();
    return false;
  }
  return Write(pdf, finishing, out_path, error);
}

}  // namespace ostrel
