// Moving the finished PDF from the work folder to its final, unique name in the item's
// output folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// The longest target path (in UTF-16 code units) before the file name is shortened, and the
// index up to which the last "/" must stand for the shortening to apply.
inline constexpr std::size_t kMaxTargetLength = 251;
inline constexpr std::size_t kMaxFolderSeparatorIndex = 245;

// The target path: output folder + name + ".pdf", where the name is "PdfFile" for an empty
// PDF name and otherwise the PDF name without the nine characters double quote, "*", "/",
// ":", "<", ">", "?", "\" and "|". A target longer than kMaxTargetLength whose last "/"
// stands at kMaxFolderSeparatorIndex or lower loses characters just before its last "."
// until it is kMaxTargetLength long.
std::u16string PdfTarget(std::u16string_view output_folder, std::u16string_view pdf_name);

// The on-disk path of try number attempt for target: attempt -1 is the target itself, attempt
// n >= 0 replaces the file name by its base (the name without every ".pdf" in it) + n + ".pdf".
// The file name is shortened (never inside a character) so that it fits NAME_MAX bytes.
std::string PdfCandidatePath(std::u16string_view target, long attempt);

// Moves source to the first try of PdfCandidatePath at which no file exists (atomically: a
// file that appears meanwhile is never replaced; the move may cross file systems). Returns
// the final path, or nullopt with *error saying why.
std::optional<std::string> MovePdf(const std::string& source, std::u16string_view target, std::string* error);

}  // namespace ostrel
