// cairo's PostScript output can define several subsets of one font (for example its Latin
// glyphs and, separately, its Greek glyphs) under the same /FontName. Ghostscript's PDF
// writer then takes the later subsets for altered copies of the first and turns them into
// Type 3 bitmap fonts without text, so their words cannot be found or copied in the PDF.
// Giving every font resource its own /FontName keeps each subset a real, searchable font.
#pragma once

#include <string>

namespace ostrel::spooler {

// Renames, in place, every font resource ("%%BeginResource: font ..." block) whose /FontName
// an earlier resource already used: the name gets "_" and a running number (first unused).
// Returns the number of fonts renamed. Everything else of the job stays byte for byte.
int MakeFontNamesUnique(std::string& postscript);

}  // namespace ostrel::spooler
