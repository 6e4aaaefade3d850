// The text of glyphs whose names a PDF writer cannot read, told to it with the fonts of a
// print job: a GlyphNames2Unicode dictionary in the font's FontInfo, which Ghostscript's PDF
// writer turns into the font's ToUnicode map (as it does for the Windows PostScript driver's
// fonts). The glyphs are those the layout drew under names of their own (see
// platform/richedit/glyph_texts.h).
#pragma once

#include <map>
#include <string>

namespace ostrel::spooler {

// Adds to every font resource ("%%BeginResource: font ...") of postscript that uses some of the
// glyph names of texts a FontInfo with the GlyphNames2Unicode entries of those names. Returns
// the number of fonts changed.
int AddGlyphTexts(std::string& postscript, const std::map<std::string, std::u16string>& texts);

}  // namespace ostrel::spooler
