// The print step of the print helper: the item document under its header block, laid out on
// the printer's pages with one-inch margins and printed to the virtual PDF printer.
#pragma once

#include <chrono>
#include <string>

#include "pdf/rtfprint/print_command_reader.h"

namespace ostrel {

inline constexpr char16_t kPdfPrinterName[] = u"Vantor PS Printer";

// How long the helper waits for the printed job to become the temporary PDF.
inline constexpr std::chrono::seconds kPrintJobTimeout{300};

// Loads the item document (RTF, or UTF-16LE text for kind 0; a missing or unreadable document
// leaves it empty), inserts header at its start (as RTF when it begins with "{\rtf", else as
// plain text), prints it to printer and waits until the printer's job has ended. For kind 0
// the item's text (not the header) is made black and not bold. False with *error when the
// printer cannot be used, the job fails or does not end within timeout.
bool PrintItem(const PrintRequest& request, const std::u16string& header, std::u16string_view printer,
               std::chrono::milliseconds timeout, std::string* error);

}  // namespace ostrel
