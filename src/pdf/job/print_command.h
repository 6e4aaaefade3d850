// The one-line command line of the print helper rtfprint, handed over as its single argument:
//   "<" document path ">" "<" output folder ">" " " PDF name " " kind digit " "
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The PDF name as the helper receives it: each of the nine characters double quote, "*",
// "/", ":", "<", ">", "?", "\" and "|" becomes "_", and the name is cut to its first 256
// characters (never inside a surrogate pair).
std::u16string PrintNameField(std::u16string_view pdf_name);

// The whole command line; kind is 1 for an RTF document, 0 for UTF-16LE plain text.
std::u16string BuildPrintCommand(std::u16string_view document_path, std::u16string_view output_folder,
                                 std::u16string_view pdf_name, int kind);

}  // namespace ostrel
