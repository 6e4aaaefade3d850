// What the print chain's Ghostscript is not given, added by the converter before the PDF
// reaches its final name: the encryption (RC4 or AES-256, with the passwords and permissions
// of the settings), done in memory by the converter so that no password is ever written to a
// file, and the item's attachments embedded. The print helper then delivers its unencrypted
// PDF to a private staging folder in the work folder; the converter finishes it there and
// moves it to the output folder by the print helper's own naming rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdf/finish/pdf_finishing.h"
#include "pdf/jobfile/pdf_settings.h"

namespace ostrel {

// What settings ask beyond Ghostscript's PDF for an item with these attachments; empty when
// the chain's PDF goes to its place as it is.
PdfFinishing ChainFinishing(const PdfSettings& settings, const std::vector<EmbeddedFile>& attachments);

// A new, empty private staging folder in the work folder (path ending with "/"); throws
// PathError when it cannot be made.
std::string MakeStagingFolder();

// The settings as the job settings file gets them: without the encryption and its passwords,
// which ChainFinishing carries instead.
PdfSettings ChainJobSettings(PdfSettings settings);

// Finishes the one PDF that the print helper left in staging and moves it to target (see
// MovePdf). Returns its
// final path on disk, or nullopt with *error when there is no PDF or it cannot be finished or
// moved.
std::optional<std::string> FinishStagedPdf(const std::string& staging, const PdfFinishing& finishing,
                                           std::u16string_view target, std::string* error);

}  // namespace ostrel
