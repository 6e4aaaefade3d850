// Feeds arbitrary bytes to the rich edit stand-in: as RTF and as UTF-16 text, through the
// editing operations, and (for small inputs) through page layout and drawing.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/richedit/rich_layout.h"
#include "platform/richedit/rtf_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void Exercise(ostrel::RichDocument& doc, bool layout) {
  Check(doc.Length() == doc.GetText().size());
  ostrel::RichDocument copy = doc;
  copy.SetColor(1, copy.Length() / 2, ostrel::RichColor{0, 0, 0});
  copy.SetBold(0, copy.Length(), true);
  doc.Insert(doc.Length() / 3, copy);
  doc.InsertText(doc.Length() / 2, u"ab\r\ncd");
  Check(doc.Length() == doc.GetText().size());
  if (!layout) return;
  // A small pixel page: 1 inch = 12 pixels, about a letter page with its margins.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 102, 132);
  cairo_t* cr = cairo_create(surface);
  ostrel::RichLayout pages(doc);
  ostrel::FormatRangeRequest request{{1440, 1440, 11520, 14400}, {0, 0, 12240, 15840}};
  for (int page = 0; page < 64; ++page) {
    const std::size_t next = pages.FormatRange(cr, 12.0, request);
    Check(next > request.start);
    if (next >= doc.Length()) break;
    request.start = next;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Every input is tried as RTF, with the header prepended when it lacks one.
  std::string rtf(bytes);
  if (!ostrel::LooksLikeRtf(rtf)) rtf.insert(0, "{\\rtf1 ");
  std::optional<ostrel::RichDocument> doc = ostrel::ReadRtf(rtf);
  Check(doc.has_value());
  Exercise(*doc, size <= 2048);
  ostrel::RichDocument text = ostrel::LoadUtf16Text(bytes);
  Exercise(text, false);
  return 0;
}
