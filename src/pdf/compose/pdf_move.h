// Moving the finished PDF from the work folder to its final, unique name in the item's
// output folder. Paths here are backslash paths ("\" between levels, see
// naming/backslash_path.h), as the converter hands the output folder over.
#pragma once

#include <optional>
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

// Moves source to target, or to the first free unique name of target (N.pdf, N0.pdf, N1.pdf,
// ...) when a file exists there. A file that appears meanwhile is never replaced; the move
// may cross file systems. Returns the final path on disk, or nullopt with *error saying why.
std::optional<std::string> MovePdf(const std::string& source, std::u16string_view target, std::string* error);

}  // namespace ostrel
