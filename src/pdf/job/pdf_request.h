// One item handed to the PDF job: its body document, its header text, the name and settings of
// its PDF, its document information and its attachments.
#pragma once

#include <string>
#include <vector>

#include "pdf/finish/embedded_files.h"
#include "pdf/jobfile/pdf_metadata.h"
#include "pdf/jobfile/pdf_settings.h"

namespace ostrel {

// What the body document holds; the print helper gets it as the digit 1 or 0.
enum class BodyKind { Text = 0, Rtf = 1 };

// How the header text becomes the header document "Element.rtf": Fields builds the header
// table from its labelled lines, Complete writes it as it is (the contact text).
enum class HeaderForm { Fields, Complete };

struct PdfRequest {
  // The body document: on disk (the work file) for the print chain; its bytes, from the same
  // encoding, for the direct engine, which reads no work file.
  std::u16string document_path;
  std::string body;
  BodyKind body_kind = BodyKind::Rtf;
  // A first line naming the item kind, then "Label: value" CR LF lines (Fields), or the
  // complete header document (Complete).
  std::u16string header_text;
  HeaderForm header_form = HeaderForm::Fields;
  std::u16string pdf_name;  // without ".pdf"
  PdfSettings settings;     // the user's PDF settings, with the engine that makes the PDF
  PdfMetadata metadata;     // the PDF's document information
  // The item's attachments as detached beside its PDF; embedded in the PDF as well when the
  // settings ask for it.
  std::vector<EmbeddedFile> attachments;
};

}  // namespace ostrel
