#include "platform/richedit/paragraph_alignment.h"

#include <fribidi.h>

namespace ostrel {

bool StartsRightToLeft(std::string_view utf8) {
  const char* end = utf8.data() + utf8.size();
  for (const char* p = utf8.data(); p < end; p = g_utf8_next_char(p)) {
    const FriBidiCharType type = fribidi_get_bidi_type(g_utf8_get_char(p));
    if (FRIBIDI_IS_STRONG(type)) return FRIBIDI_IS_RTL(type);
  }
  return false;
}

void SetParagraphAlignment(PangoLayout* layout, Align align, std::string_view utf8) {
  switch (align) {
    case Align::Left:
      // The start of the paragraph: Pango mirrors it for right-to-left text.
      pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
      break;
    case Align::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case Align::Right:
      // Pango mirrors this too, so the right edge of a right-to-left paragraph is its "left".
      pango_layout_set_alignment(layout, StartsRightToLeft(utf8) ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT);
      break;
    case Align::Justify: pango_layout_set_justify(layout, TRUE); break;
  }
}

}  // namespace ostrel
