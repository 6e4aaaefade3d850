// The bare program the direct engine is measured against: what the direct engine's PDF shows for
// an item in text mode, laid out with Pango and written with cairo as one PDF file, and no more.
// Each item is its body text (a UTF-16LE file, as the converter hands an item's body to the print
// helper) and, when a file of the same name ending in ".rtf" lies beside it, its header document
// (as the converter hands it over). Drawn on A4 with the text area of whole inches less one-inch
// margins: the header table's rows (the label in bold Arial 11 point in the header's blue, the
// value in Arial 11 point, each cell's four white border lines), the blank line under the table,
// then the body text in Arial 11 point, one layout per paragraph, broken into pages line by line. Fonts are
// measured as the direct engine measures them: at 72 units per inch, without hinting or rounded glyph
// positions. No names, reports, links or checks.
//
// Usage: bare_pdf_bench OUT_DIR LIST_FILE   (LIST_FILE names one item text per line)
// Writes OUT_DIR/<n>.pdf for the n-th text; prints the number of PDFs written.
#include <cairo-pdf.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kPageWidth = 595;  // A4 in whole points, as the direct engine makes it
constexpr double kPageHeight = 842;
constexpr double kMargin = 72.0;
constexpr double kTextWidth = 6 * 72.0;   // 8 whole inches less the margins
constexpr double kTextHeight = 9 * 72.0;  // 11 whole inches less the margins
// The header table's two cells: edges and the gap on either side of a cell's text, in points
// from the text area's left edge.
constexpr double kCellEdges[] = {-5.4, 72.0, 437.4};
constexpr double kCellGap = 5.4;
constexpr double kBorderWidth = 0.25;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Utf8Text(const std::string& path) {
  const std::string bytes = FileBytes(path);
  gchar* text = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(bytes.data()),
                                static_cast<glong>(bytes.size() / 2), nullptr, nullptr, nullptr);
  std::string utf8 = text ? text : "";
  g_free(text);
  return utf8;
}

void AppendUtf8(std::string& out, gunichar c) {
  char buf[8];
  out.append(buf, static_cast<std::size_t>(g_unichar_to_utf8(c, buf)));
}

// The cells' texts of each row of a header table document, read with just the RTF the converter
// writes there: \trowd starts a row, \cell ends a cell, \row the row; \line, \uN? and \'hh are
// text, other control words are not.
std::vector<std::vector<std::string>> HeaderRows(const std::string& rtf) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> cells;
  std::string cell;
  bool in_row = false;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rtf[i]);
    if (c == '{' || c == '}' || c == '\r' || c == '\n') continue;
    if (c != '\\') {
      if (in_row) AppendUtf8(cell, c);
      continue;
    }
    if (++i >= rtf.size()) break;
    if (!std::isalpha(static_cast<unsigned char>(rtf[i]))) {
      if (rtf[i] == '\'' && i + 2 < rtf.size()) {
        AppendUtf8(cell, static_cast<gunichar>(std::strtol(rtf.substr(i + 1, 2).c_str(), nullptr, 16)));
        i += 2;
      } else if (in_row) {
        AppendUtf8(cell, static_cast<unsigned char>(rtf[i]));
      }
      continue;
    }
    std::string word;
    while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) word += rtf[i++];
    std::string number;
    while (i < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[i])) || rtf[i] == '-'))
      number += rtf[i++];
    if (i < rtf.size() && rtf[i] != ' ') --i;  // the delimiter belongs to the text
    if (word == "trowd") {
      in_row = true;
      cells.clear();
      cell.clear();
    } else if (word == "cell") {
      cells.push_back(cell);
      cell.clear();
    } else if (word == "row") {
      if (in_row) rows.push_back(cells);
      in_row = false;
    } else if (word == "line") {
      AppendUtf8(cell, 0x2028);
    } else if (word == "u") {
      const long n = std::strtol(number.c_str(), nullptr, 10);
      AppendUtf8(cell, static_cast<gunichar>(n < 0 ? n + 65536 : n));
      ++i;  // the fallback character
    }
  }
  return rows;
}

PangoLayout* NewLayout(PangoContext* context, const std::string& text, const char* font, double width) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

// Draws one header row with its top at y (points from the text area's top); returns its height.
double DrawRow(cairo_t* cr, PangoContext* context, const std::vector<std::string>& cells, double y) {
  PangoLayout* label =
      NewLayout(context, cells[0], "Arial Bold 11", kCellEdges[1] - kCellEdges[0] - 2 * kCellGap);
  PangoLayout* value = NewLayout(context, cells[1], "Arial 11", kCellEdges[2] - kCellEdges[1] - 2 * kCellGap);
  PangoRectangle label_box, value_box;
  pango_layout_get_extents(label, nullptr, &label_box);
  pango_layout_get_extents(value, nullptr, &value_box);
  const double height = std::max(label_box.height, value_box.height) / double(PANGO_SCALE);
  cairo_set_source_rgb(cr, 0, 51 / 255.0, 102 / 255.0);
  cairo_move_to(cr, kMargin + kCellEdges[0] + kCellGap, kMargin + y);
  pango_cairo_show_layout(cr, label);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, kMargin + kCellEdges[1] + kCellGap, kMargin + y);
  pango_cairo_show_layout(cr, value);
  g_object_unref(label);
  g_object_unref(value);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, kBorderWidth);
  for (int i = 0; i < 2; ++i) {
    const double left = kMargin + kCellEdges[i], right = kMargin + kCellEdges[i + 1];
    const double top = kMargin + y, bottom = top + height;
    const double edges[4][4] = {{left, top, right, top},
                                {left, bottom, right, bottom},
                                {left, top, left, bottom},
                                {right, top, right, bottom}};
    for (const auto& e : edges) {
      cairo_move_to(cr, e[0], e[1]);
      cairo_line_to(cr, e[2], e[3]);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  return height;
}

bool WritePdf(const std::string& text, const std::string& header, const std::string& out_path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(out_path.c_str(), kPageWidth, kPageHeight);
  cairo_t* cr = cairo_create(surface);
  PangoContext* context = pango_cairo_create_context(cr);
  pango_cairo_context_set_resolution(context, 72.0);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);

  double header_height = 0;
  const bool table = header.rfind("{\\rtf", 0) == 0;
  if (table) {
    for (const auto& row : HeaderRows(header))
      if (row.size() >= 2) header_height += DrawRow(cr, context, row, header_height);
  }
  // The body, one layout per paragraph (as the direct engine lays it out, and as Pango measures
  // a long text fastest), the lines placed one under the other and broken into pages; a header
  // that is no table (a contact's whole text) stands above the body as its first paragraphs,
  // the table is followed by an empty line.
  const std::string body = (table ? "\n" : header) + text;
  cairo_set_source_rgb(cr, 0, 0, 0);
  double y = header_height;  // points from the text area's top
  bool page_empty = header_height == 0;
  for (std::size_t start = 0; start <= body.size();) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    const std::size_t length = end > start && body[end - 1] == '\r' ? end - 1 - start : end - start;
    PangoLayout* layout = NewLayout(context, body.substr(start, length), "Arial 11", kTextWidth);
    PangoLayoutIter* lines = pango_layout_get_iter(layout);
    do {
      int top = 0, bottom = 0;
      pango_layout_iter_get_line_yrange(lines, &top, &bottom);
      const double height = (bottom - top) / double(PANGO_SCALE);
      if (!page_empty && y + height > kTextHeight) {
        cairo_show_page(cr);
        y = 0;
      }
      const double baseline = (pango_layout_iter_get_baseline(lines) - top) / double(PANGO_SCALE);
      cairo_move_to(cr, kMargin, kMargin + y + baseline);
      pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(lines));
      y += height;
      page_empty = false;
    } while (pango_layout_iter_next_line(lines));
    pango_layout_iter_free(lines);
    g_object_unref(layout);
    start = end + 1;
  }
  cairo_show_page(cr);

  g_object_unref(context);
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
    const std::string header_path = path.substr(0, path.find_last_of('.')) + ".rtf";
    if (!WritePdf(Utf8Text(path), FileBytes(header_path), out + "/" + std::to_string(written) + ".pdf")) {
      std::fprintf(stderr, "bare_pdf_bench: cannot write the PDF of %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%ld\n", written);
  return 0;
}
