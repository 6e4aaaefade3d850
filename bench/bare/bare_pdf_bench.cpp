// The bare program the direct engine is measured against: each item text (a UTF-16LE file, as the
// converter hands an item's body to the print helper) laid out with one Pango layout in Arial
// 11 point on A4 with one-inch margins, broken into pages line by line and written with cairo
// as one PDF file. No header, names, reports or checks: what the libraries cost and no more.
//
// Usage: bare_pdf_bench OUT_DIR LIST_FILE   (LIST_FILE names one item text per line)
// Writes OUT_DIR/<n>.pdf for the n-th text; prints the number of PDFs written.
#include <cairo-pdf.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr double kPageWidth = 595.28;  // A4 in points
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 72.0;

std::string Utf8Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  gchar* text = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(bytes.data()),
                                static_cast<glong>(bytes.size() / 2), nullptr, nullptr, nullptr);
  std::string utf8 = text ? text : "";
  g_free(text);
  return utf8;
}

bool WritePdf(const std::string& text, const std::string& out_path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(out_path.c_str(), kPageWidth, kPageHeight);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Arial 11");
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_width(layout, static_cast<int>((kPageWidth - 2 * kMargin) * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));

  const double text_height = kPageHeight - 2 * kMargin;
  double page_top = 0;  // layout units of the current page's top, in points
  PangoLayoutIter* lines = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(lines, nullptr, &logical);
    const double top = logical.y / double(PANGO_SCALE),
                 bottom = (logical.y + logical.height) / double(PANGO_SCALE);
    if (bottom - page_top > text_height && top > page_top) {
      cairo_show_page(cr);
      page_top = top;
    }
    const double baseline = pango_layout_iter_get_baseline(lines) / double(PANGO_SCALE);
    cairo_move_to(cr, kMargin, kMargin + baseline - page_top);
    pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(lines));
  } while (pango_layout_iter_next_line(lines));
  pango_layout_iter_free(lines);
  cairo_show_page(cr);

  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bare_pdf_bench OUT_DIR LIST_FILE\n");
    return 2;
  }
  const std::string out = argv[1];
  std::ifstream list(argv[2]);
  long written = 0;
  for (std::string path; std::getline(list, path);) {
    if (path.empty()) continue;
    if (!WritePdf(Utf8Text(path), out + "/" + std::to_string(written) + ".pdf")) {
      std::fprintf(stderr, "bare_pdf_bench: cannot write the PDF of %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%ld\n", written);
  return 0;
}
