// Moving the finished PDF from the work folder to its final, unique name in the item's
// output folder; the target path is PdfTarget of naming/pdf_target.h. Paths here are
// backslash paths ("\" between levels, see naming/backslash_path.h), as the converter hands
// the output folder over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "naming/pdf_target.h"

namespace ostrel {

// Moves source to target, or to the first free unique name of target (N.pdf, N0.pdf, N1.pdf,
// ...) when a file exists there. A file that appears meanwhile is never replaced; the move
// may cross file systems. Returns the final path on disk, or nullopt with *error saying why.
std::optional<std::string> MovePdf(const std::string& source, std::u16string_view target, std::string* error);

}  // namespace ostrel
