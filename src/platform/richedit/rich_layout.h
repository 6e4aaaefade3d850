// Page layout of a RichDocument with Pango, drawn with cairo: the rich edit control's
// EM_FORMATRANGE for the print helper.
//
// Text is measured device-independently (1/72 inch units, no hinting), so the same
// document breaks into the same lines and pages on every surface; drawing scales that to
// the target. Fonts are found by fontconfig ("Arial" becomes Liberation Sans), with Pango's
// fallback for scripts the named font lacks (Greek, Cyrillic, CJK ...).
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/richedit/rich_document.h"

namespace ostrel {

// A rectangle in twips (1/1440 inch), as EM_FORMATRANGE's rc and rcPage.
struct TwipsRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The area of a link on a drawn page, in the device space of the context it was drawn on, and
// its target as a URI (bytes outside printable ASCII percent-encoded).
struct LinkArea {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string uri;
};

struct FormatRangeRequest {
  TwipsRect rc;       // the area to fill, measured from the page's top left corner
  TwipsRect rc_page;  // the whole page (kept for the caller's bookkeeping)
  std::size_t start = 0;
  std::size_t end = std::numeric_limits<std::size_t>::max();  // past the length: to the end
  bool render = true;                                         // false only measures
  // When set, receives the area of every link drawn (appended). PDF surfaces get link tags
  // anyway; other targets use these areas to mark the links in their own way.
  std::vector<LinkArea>* links = nullptr;
};

class RichLayout {
 public:
  // The document must outlive the layout. Edits of the document are noticed through its
  // revision: the next call lays it out afresh.
  explicit RichLayout(const RichDocument& document);
  ~RichLayout();
  RichLayout(const RichLayout&) = delete;
  RichLayout& operator=(const RichLayout&) = delete;

  // Lays out the text from request.start into request.rc and, when request.render is set,
  // draws it on cr, whose user space has units_per_inch units per inch (72 for cairo's
  // PDF and PostScript surfaces; the device resolution for a pixel surface); cr may be
  // null when render is false. Returns the position of the first character that did not
  // fit, or the document's length when everything up to request.end was placed.
  //
  // Lines are whole units, and so are table rows that fit on a page: such a row goes to the
  // next page whole. A row taller than the page is split between the lines of its cells and
  // continues on the next page (the returned position then lies inside the row, and the
  // layout remembers where in the row that page takes up). A single line taller than rc is
  // still placed (clipped) when it comes first, so every call with start below the length
  // advances, and no text is ever left out. A start inside a line begins at that line's start.
  // The layout is made as far as the pages need it, and each paragraph's lines are kept for the
  // pages that follow, so printing a document costs time in proportion to its size.
  std::size_t FormatRange(cairo_t* cr, double units_per_inch, const FormatRangeRequest& request);

  // Drops the kept layout data (the control's EM_FORMATRANGE with no range).
  void Clear();

  // The glyphs drawn on PostScript surfaces under names of their own, each with the text it
  // shows (see glyph_texts.h): what the print job must tell its PDF writer.
  std::map<std::string, std::u16string> GlyphNames() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ostrel
