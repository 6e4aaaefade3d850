// The page loop: an item's document laid out into the text area of one page after another.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "pdf/compose/page_setup.h"
#include "platform/richedit/rich_document.h"
#include "platform/richedit/rich_layout.h"

namespace ostrel {

// Where the pages go: a printer device context or a PDF surface.
class PageSurface {
 public:
  virtual ~PageSurface() = default;
  // Starts a page; returns the context to draw it on, null when no page can be started.
  virtual cairo_t* StartPage() = 0;
  // User units per inch of the context StartPage returns.
  virtual double UnitsPerInch() const = 0;
  // Gives the surface the links drawn on the open page (in its device space: points from the
  // top left corner). Surfaces that keep cairo's link tags, as PDF surfaces do, need nothing.
  virtual void MarkLinks(const std::vector<LinkArea>& /*links*/) {}
  virtual bool EndPage() = 0;
  // Gives the surface, after the last page, the glyphs drawn under names of their own with
  // their texts (see RichLayout::GlyphNames). Only PostScript surfaces name glyphs so.
  virtual void NameGlyphs(const std::map<std::string, std::u16string>& /*texts*/) {}
  // Why the last call failed.
  virtual std::string LastError() const = 0;
};

// Lays document out from its first character, one page at a time, into geometry's text area
// and draws each page on surface, until the whole text is placed. Returns the number of pages,
// or 0 with *error saying why: a page could not be started or finished, or a page placed
// nothing (the loop would never end).
int PrintPages(const RichDocument& document, const PageGeometry& geometry, PageSurface& surface,
               std::string* error);

}  // namespace ostrel
