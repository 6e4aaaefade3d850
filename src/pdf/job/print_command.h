// The one-line command line of the print helper rtfprint, handed over as its single argument:
//   "<" document path ">" "<" output folder ">" " " PDF name " " kind digit " "
#pragma once

#include <string>
#include <string_view>

#include "pdf/job/pdf_request.h"

namespace ostrel {

// The whole command line; the kind digit is 1 for an RTF document, 0 for UTF-16LE plain text.
// The PDF name goes in as its name field (PdfNameField: the nine reserved characters become
// "_", cut to 256 characters).
std::u16string BuildPrintCommand(std::u16string_view document_path, std::u16string_view output_folder,
                                 std::u16string_view pdf_name, BodyKind kind);

}  // namespace ostrel
