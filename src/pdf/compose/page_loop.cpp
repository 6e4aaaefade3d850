/*
 * Runs the page loop: each pass opens a page, lets the layout fill it from the first unplaced
 * character, gives the surface the links drawn, and closes the page.
 */
#include "pdf/compose/page_loop.h"

namespace ostrel {

namespace {

int Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return 0;
}

}  // namespace

int PrintPages(const RichDocument& document, const PageGeometry& geometry, PageSurface& surface,
               std::string* error) {
  FormatRangeRequest range;
  range.rc_page = geometry.page;
  range.rc = geometry.text;
  std::vector<LinkArea> links;
  range.links = &links;
  RichLayout layout(document);
  const std::size_t length = document.Length();
  int pages = 0;
  for (std::size_t next = 0;;) {
    cairo_t* cr = surface.StartPage();
    if (!cr) return Fail(error, "cannot start a page: " + surface.LastError());
    range.start = next;
    // The layout writes links into this vector through range.links, so it is emptied per page;
    // otherwise earlier pages' links would be marked again.
    links.clear();
    const std::size_t after = layout.FormatRange(cr, surface.UnitsPerInch(), range);
    surface.MarkLinks(links);
    if (!surface.EndPage()) return Fail(error, "cannot finish a page: " + surface.LastError());
    ++pages;
    if (after >= length) break;
    // A page ending where it began, e.g. next 500 and after 500, would repeat forever.
    if (after <= next)
      return Fail(error, "the layout placed nothing on page " + std::to_string(pages) + " (at character " +
                             std::to_string(next) + ")");
    next = after;
  }
  surface.NameGlyphs(layout.GlyphNames());
  layout.Clear();
  return pages;
}

}  // namespace ostrel
