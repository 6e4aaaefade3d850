// The direct engine: one item's PDF made in this process. The item document under its header
// block is laid out exactly as the print helper lays it out (pdf/compose) and drawn onto
// cairo's PDF surface, with document information and clickable links; encryption and embedded
// attachments are added through qpdf; the PDF is written under a temporary name in its output
// folder and renamed there to its final, unique name like the print chain's PDF. No printer,
// spooler or Ghostscript is involved, and no file is made in the work folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdf/jobfile/pdf_metadata.h"
#include "pdf/finish/embedded_files.h"
#include "pdf/jobfile/pdf_settings.h"

namespace ostrel {

struct DirectRequest {
  std::string body;  // the item document's bytes: RTF, or UTF-16LE text for kind 0
  int kind = 1;
  // The header document's content as the converter composes it for the print helper (see
  // pdf/job/header_document.h).
  std::u16string header;
  std::u16string output_folder;  // design path or path on disk, ending with its separator
  std::u16string pdf_name;       // without ".pdf"; named by the print chain's rules
  PdfSettings settings;          // paper, encryption, embedding of attachments
  PdfMetadata metadata;
  std::vector<EmbeddedFile> attachments;  // embedded when settings.embed_attachments is set
};

// Makes the item's PDF, assembling it in buffer (its content is replaced; a caller that keeps
// the buffer from item to item saves growing a new one each time). Returns its final path on
// disk, or nullopt with *error saying why: the layout makes no progress, a password cannot be
// used, an attachment cannot be read, or the PDF cannot be written or renamed in the output
// folder. The file has the mode a new file gets from the umask. Nothing is left in the output
// folder on failure.
std::optional<std::string> ProduceDirectPdf(const DirectRequest& request, std::string& buffer,
                                            std::string* error);

}  // namespace ostrel
