// The print step of the print helper: the item document under its header block, laid out on
// the printer's pages with one-inch margins and printed to the virtual PDF printer.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "pdf/jobfile/job_settings.h"
#include "pdf/rtfprint/print_command_reader.h"
#include "platform/spooler/spooler.h"

namespace ostrel {

inline constexpr char16_t kPdfPrinterName[] = u"Vantor PS Printer";

// How long the helper waits for the printed job to become the temporary PDF.
inline constexpr std::chrono::seconds kPrintJobTimeout{300};

// The paper the converter chose for this item, from the job settings file it wrote for the
// print chain ("-sPAPERSIZE="); nullopt when the file names no paper the printer knows, and
// the printer's own default page is used.
std::optional<spooler::DevMode> ChosenPaper(const JobArguments& job);

// Loads the item document (RTF, or UTF-16LE text for kind 0; a missing or unreadable document
// leaves it empty), puts header at its start (see pdf/compose/item_document.h), prints it to
// printer on paper (the printer's default when null) and waits until the printer's job has
// ended. False with *error when the printer cannot be used, the layout makes no progress, or
// the job fails or does not end within timeout.
bool PrintItem(const PrintRequest& request, const std::u16string& header, const spooler::DevMode* paper,
               std::u16string_view printer, std::chrono::milliseconds timeout, std::string* error);

}  // namespace ostrel
