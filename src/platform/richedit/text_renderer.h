// Draws laid-out lines on a cairo context as pango_cairo_show_layout_line does (glyphs, their
// colours, backgrounds, underlines and strike-throughs, shapes), but hands cairo each glyph's
// text itself: a glyph the font maps from a character of its cluster keeps that character,
// and the rest of the cluster's text goes with a stand-in character from GlyphTexts. For
// PostScript targets, whose PDF writer knows a glyph's text only from its name.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/richedit/glyph_texts.h"

namespace ostrel {

class TextRenderer {
 public:
  // texts must outlive the renderer; shapes are drawn by draw_shape(cr, attr, FALSE, data).
  TextRenderer(GlyphTexts& texts, PangoCairoShapeRendererFunc draw_shape, void* data);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Draws line with the left end of its baseline at cr's current point.
  void ShowLine(cairo_t* cr, PangoLayoutLine* line);

 private:
  PangoRenderer* renderer_;
};

}  // namespace ostrel
