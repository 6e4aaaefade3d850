// Where an item's PDF lands: the target path in the item's output folder that the print
// helper moves the finished PDF to, and the unique name it takes there. Backslash paths ("\"
// between levels, see backslash_path.h), as the converter hands the output folder over.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The longest target path (in UTF-16 code units) before the file name is shortened, and the
// index up to which the last separator must stand for the shortening to apply.
inline constexpr std::size_t kMaxTargetLength = 251;
inline constexpr std::size_t kMaxFolderSeparatorIndex = 245;

// The target path: output folder + name + ".pdf", where the name is "PdfFile" for an empty
// PDF name and otherwise the PDF name without the nine characters double quote, "*", "/",
// ":", "<", ">", "?", "\" and "|". A target longer than kMaxTargetLength whose last separator
// stands at kMaxFolderSeparatorIndex or lower loses characters just before its last "."
// until it is kMaxTargetLength long. The file name is then cut (before ".pdf") so that it
// fits NAME_MAX with room for the digits of a unique name.
std::u16string PdfTarget(std::u16string_view output_folder, std::u16string_view pdf_name);

// The path the PDF takes when it is moved in now: UniqueFilePath of the target (N.pdf, or
// N0.pdf, N1.pdf, ... when that exists). Looks at the file system, creates nothing.
std::u16string UniquePdfPath(std::u16string_view output_folder, std::u16string_view pdf_name);

}  // namespace ostrel
