// The few CSS properties read from inline style attributes and presentational HTML attributes:
// character formatting (weight, slant, decoration, colour, size, family), text alignment and
// border widths. Nothing else of CSS is read.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/mime/markup_writer.h"

namespace mime {

// "#rgb", "#rrggbb", "rgb(r, g, b)" or a colour name.
bool ParseCssColor(std::string_view value, std::uint32_t* color);

// A CSS font size ("10pt", "14px", "1.2em", "120%", "large") in half points; current is the
// size it is relative to (0: the default of 12 points). Returns 0 when not understood.
int CssFontSize(std::string_view value, int current);

// The size of <font size="1".."7" / "+1" / "-1"> in half points, or 0.
int HtmlFontSize(std::string_view value);

// A font family list: the first family, generic names mapped to installed fonts.
std::string CssFontFamily(std::string_view value);

// "left", "center", "right", "justify" as the markup's alignment, -1 when none of them.
int ParseAlign(std::string_view value);

// Reads a style attribute into run (character formatting), *align (text-align) and *border_px
// (the width of a border or border-width declaration), where those are given.
void ApplyInlineStyle(std::string_view css, RunStyle& run, int* align, int* border_px);

}  // namespace mime
