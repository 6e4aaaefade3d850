// Reading the header document "Element.rtf" that the converter wrote for this item.
#pragma once

#include <string>

namespace ostrel {

// The header document's path: "Element.rtf" in the user's temporary folder.
std::string HeaderDocumentPath();

// Reads the single-byte header document and joins its lines without their line feeds, so a
// CR LF of the converter's text (stored as CR CR LF) arrives as one CR, a paragraph break.
// False when the file cannot be read.
bool ReadHeaderDocument(const std::string& path, std::u16string& header);

}  // namespace ostrel
