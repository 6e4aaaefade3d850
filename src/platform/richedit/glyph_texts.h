// Names for glyphs that a PostScript job's PDF writer can turn back into text.
//
// cairo's PostScript output names each glyph of a font after the text it was drawn for
// ("uni0645") when that text is one character of the Basic Multilingual Plane that no other
// glyph of the font has taken, and by number ("g7") otherwise. A PDF writer finds no text for
// a numbered glyph, so an emoji, a ligature or the contextual forms of Arabic letters would
// be drawn but missing from the text layer. GlyphTexts hands cairo, for each such glyph, a
// private-use character of its own as its text (so cairo names it "uniE000" and so on) and
// keeps the text that character stands for; the print job then tells the PDF writer (see
// platform/spooler/font_glyph_texts.h).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace ostrel {

class GlyphTexts {
 public:
  // The first private-use character given out, and how many there are.
  static constexpr char16_t kFirst = 0xE000;
  static constexpr std::size_t kCount = 0xF900 - 0xE000;

  // The private-use character (UTF-8) that stands for glyph of the font face face, drawn for
  // text: the one given to this glyph before, or a new one that keeps text. Once all are
  // given out, text itself.
  std::string StandIn(const void* face, unsigned glyph, std::string_view text);

  // The glyph names cairo gives the private-use characters handed out ("uniE000"), each with
  // the text it stands for.
  std::map<std::string, std::u16string> Names() const;

 private:
  std::map<std::pair<const void*, unsigned>, char16_t> given_;
  std::map<char16_t, std::u16string> texts_;
};

}  // namespace ostrel
