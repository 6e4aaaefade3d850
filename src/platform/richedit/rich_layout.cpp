#include "platform/richedit/rich_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <charconv>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/os/text.h"
#include "platform/richedit/paragraph_alignment.h"
#include "platform/richedit/picture.h"
#include "platform/richedit/text_renderer.h"

namespace ostrel {

namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr int kDefaultTabTwips = 720;
constexpr int kTabStops = 64;
constexpr std::size_t kKeptLayouts = 64;

double Pt(int twips) { return twips / kTwipsPerPoint; }
double FromPango(int units) { return static_cast<double>(units) / PANGO_SCALE; }
int ToPango(double points) { return static_cast<int>(std::clamp(points * PANGO_SCALE, 0.0, 1.0e9)); }

// A paragraph's text for Pango (UTF-8) and where each UTF-16 unit starts in it.
struct PangoText {
  std::string utf8;
  std::vector<int> byte_of_unit;  // one per unit, plus the end
};

// Noncharacters (U+FDD0..U+FDEF and the last two code points of every plane) are not text:
// cairo refuses them in a document's text, which would fail the whole page.
bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

PangoText ToPangoText(const Paragraph& para) {
  PangoText t;
  std::u16string text;
  for (const TextRun& run : para.runs) text += run.text;
  t.byte_of_unit.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    t.byte_of_unit.push_back(static_cast<int>(t.utf8.size()));
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      t.byte_of_unit.push_back(static_cast<int>(t.utf8.size()));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    } else if (c == kLineBreak) {
      c = 0x2028;  // Pango's line separator
    } else if (c < 0x20 && c != u'\t') {
      c = u' ';
    }
    if (IsNoncharacter(c)) c = 0xFFFD;
    AppendUtf8(t.utf8, c);
  }
  t.byte_of_unit.push_back(static_cast<int>(t.utf8.size()));
  return t;
}

// The font map, one per thread (Pango objects are not thread-safe). Pango keeps every font
// it has looked up for as long as the map lives, so the map is renewed once it has met many
// family names: documents naming thousands of fonts cannot grow the cache without end.
struct SharedFontMap {
  static constexpr std::size_t kRenewAfterFamilies = 256;
  PangoFontMap* map = nullptr;
  std::size_t families = 0;
  ~SharedFontMap() {
    if (map) g_object_unref(map);
  }
};
thread_local SharedFontMap shared_font_map;

// A new reference to the thread's font map.
PangoFontMap* AcquireFontMap() {
  SharedFontMap& shared = shared_font_map;
  if (shared.map == nullptr || shared.families > SharedFontMap::kRenewAfterFamilies) {
    if (shared.map) g_object_unref(shared.map);
    shared.map = pango_cairo_font_map_new();
    shared.families = 0;
  }
  return PANGO_FONT_MAP(g_object_ref(shared.map));
}

// Font family names for Pango. A document may name a few dozen families; beyond that each
// new name would cost a font lookup and cache entries, so further names use the default.
class FamilyNames {
 public:
  const std::string& Of(const std::u16string& font) {
    auto it = names_.find(font);
    if (it != names_.end()) return it->second;
    if (names_.size() >= kMaxFamilies) return fallback_;
    ++shared_font_map.families;
    return names_.emplace(font, Utf16ToUtf8(font)).first->second;
  }

 private:
  static constexpr std::size_t kMaxFamilies = 64;
  std::map<std::u16string, std::string> names_;
  std::string fallback_ = Utf16ToUtf8(CharFormat().font);
};

void SetFont(PangoLayout* layout, const CharFormat& f, FamilyNames& families) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, families.Of(f.font).c_str());
  pango_font_description_set_size(d, f.half_points * PANGO_SCALE / 2);
  pango_layout_set_font_description(layout, d);
  pango_font_description_free(d);
}

void Insert(PangoAttrList* list, PangoAttribute* attr, int start, int end) {
  attr->start_index = static_cast<guint>(start);
  attr->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attr);
}

guint16 Channel(std::uint8_t v) { return static_cast<guint16>(v * 257); }

PangoAttrList* AttributesOf(const Paragraph& para, const PangoText& text, FamilyNames& families) {
  PangoAttrList* list = pango_attr_list_new();
  std::size_t unit = 0;
  for (const TextRun& run : para.runs) {
    const int s = text.byte_of_unit[unit];
    unit += run.text.size();
    const int e = text.byte_of_unit[unit];
    const CharFormat& f = run.format;
    Insert(list, pango_attr_family_new(families.Of(f.font).c_str()), s, e);
    Insert(list, pango_attr_size_new(f.half_points * PANGO_SCALE / 2), s, e);
    if (f.bold) Insert(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD), s, e);
    if (f.italic) Insert(list, pango_attr_style_new(PANGO_STYLE_ITALIC), s, e);
    if (f.underline) Insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), s, e);
    if (f.strike) Insert(list, pango_attr_strikethrough_new(TRUE), s, e);
    Insert(list, pango_attr_foreground_new(Channel(f.color.r), Channel(f.color.g), Channel(f.color.b)), s, e);
    if (f.highlight) {
      Insert(list,
             pango_attr_background_new(Channel(f.highlight->r), Channel(f.highlight->g),
                                       Channel(f.highlight->b)),
             s, e);
    }
    if (run.picture) {
      // The picture stands on the baseline at its display size.
      PangoRectangle box{0, -ToPango(Pt(run.picture->goal_height)), ToPango(Pt(run.picture->goal_width)),
                         ToPango(Pt(run.picture->goal_height))};
      Insert(list,
             pango_attr_shape_new_with_data(&box, &box, const_cast<RichPicture*>(run.picture.get()), nullptr,
                                            nullptr),
             s, e);
    }
  }
  return list;
}

// The tab stops of a paragraph, made once for the paragraphs that share them: nearly all have
// the same (a layout copies the array it is given). A hanging indent makes its own first tab
// stop where the other lines start (a list item's text after its label); the default stops
// follow.
class TabStops {
 public:
  TabStops() = default;
  TabStops(const TabStops&) = delete;
  TabStops& operator=(const TabStops&) = delete;
  ~TabStops() {
    if (tabs_) pango_tab_array_free(tabs_);
  }

  // The stops for a hanging indent of hang_tab twips (0: none).
  PangoTabArray* For(int hang_tab) {
    if (tabs_ && hang_tab == hang_tab_) return tabs_;
    if (tabs_) pango_tab_array_free(tabs_);
    tabs_ = pango_tab_array_new(kTabStops, FALSE);
    hang_tab_ = hang_tab;
    for (int i = 0; i < kTabStops; ++i) {
      const int at = hang_tab > 0 ? hang_tab + i * kDefaultTabTwips : (i + 1) * kDefaultTabTwips;
      pango_tab_array_set_tab(tabs_, i, PANGO_TAB_LEFT, ToPango(Pt(at)));
    }
    return tabs_;
  }

 private:
  PangoTabArray* tabs_ = nullptr;
  int hang_tab_ = 0;
};

// A number for cairo's tag attributes, always with a decimal point whatever the locale.
std::string AttributeNumber(double v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
  return std::string(buf, end);
}

// A link target as a URI: bytes outside printable ASCII are percent-encoded.
std::string PercentEncodedUri(const std::u16string& link) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : Utf16ToUtf8(link)) {
    if (c <= 0x20 || c >= 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A URI in a single-quoted tag attribute: quote and backslash escaped.
std::string AttributeUri(const std::string& uri) {
  std::string out;
  for (char c : uri) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out;
}

// The text of a hyperlink in a paragraph's layout: bytes [start, end) of its text, and the
// link's target as a URI.
struct LinkSpan {
  int start = 0, end = 0;
  std::string uri;
};

// One laid-out paragraph; x is where its layout's left edge goes, from the column's left.
struct ParaLayout {
  PangoLayout* layout = nullptr;
  std::vector<PangoLayoutLine*> lines;  // owned by the layout; indexed, so drawing is O(1)
  std::vector<int> byte_of_unit;
  std::vector<LinkSpan> links;
  double x = 0;
  ~ParaLayout() {
    if (layout) g_object_unref(layout);
  }
};

// One line of a paragraph as the page flow places it.
struct LineBox {
  std::size_t start = 0;  // document position of its first character
  int line = 0;           // line of its paragraph's layout
  double height = 0;      // points, with the paragraph spacing that belongs to this line
  double lead = 0;        // space above the text (space before a first line)
  double baseline = 0;    // from the top of the text
  double x = 0;           // where the line starts, from the column's (or cell's text) left
};

// A line in a table cell, placed in its row.
struct CellLine {
  std::size_t paragraph = 0;  // in the cell
  double top = 0;             // from the row's top
  LineBox box;
};

// Where a cell stands, in points from the column's left edge.
struct CellEdges {
  double left = 0, right = 0;
};

// The cells' edges of a row in a column of width points. A row whose last cell's text would
// run past the column's right edge (the best-quality export writes tables 6.5 inches wide,
// wider than the text of a page counted in whole inches) is narrowed in proportion, as a word
// processor fits a table to its page, so that no text falls outside the page.
std::vector<CellEdges> FittedEdges(const TableRow& row, double width) {
  const double left = Pt(row.left), gap = Pt(row.gap);
  double right = left;
  for (const Cell& cell : row.cells) right = std::max(right, Pt(cell.right_edge));
  constexpr double kTolerance = 0.01;  // points: twips converted do not meet exactly
  const double scale = right - gap > width + kTolerance && right > left
                           ? std::max(0.0, width + gap - left) / (right - left)
                           : 1.0;
  const auto fit = [&](int twips) { return left + (Pt(twips) - left) * scale; };
  std::vector<CellEdges> edges;
  for (std::size_t i = 0; i < row.cells.size(); ++i)
    edges.push_back(
        CellEdges{fit(i == 0 ? row.left : row.cells[i - 1].right_edge), fit(row.cells[i].right_edge)});
  return edges;
}

// A table row: where its cells stand, their lines from top to bottom, and its height.
struct RowLines {
  std::vector<CellEdges> edges;
  std::vector<std::vector<CellLine>> cells;
  double height = 0;
  std::size_t end = 0;  // the position after the row mark
};

constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

// A unit of the page flow: one line of a paragraph, or one table row.
struct FlowItem {
  std::size_t block = 0;
  std::size_t row = kNoRow;  // index into the layout's rows for a table row
  LineBox box;               // a row uses only start and height
};

}  // namespace

struct RichLayout::Impl {
  explicit Impl(const RichDocument& d) : doc(d) {
    font_map = AcquireFontMap();
    context = pango_font_map_create_context(font_map);
    pango_cairo_context_set_resolution(context, 72.0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_cairo_context_set_shape_renderer(context, &Impl::DrawShape, this, nullptr);
  }

  ~Impl() {
    Clear();
    g_object_unref(context);
    g_object_unref(font_map);
  }

  void Clear() {
    flow.clear();
    rows.clear();
    continued.clear();
    kept.clear();
    flow_revision = 0;
    pictures.Clear();
  }

  // Starts a new flow for the document as it is now, in a column of width points. The flow
  // itself is built as far as the pages need it (see Extend), so each paragraph is laid out
  // about once, while its page is printed.
  void Reset(double width) {
    Clear();
    flow_width = width;
    flow_revision = doc.Revision();
    length = doc.Length();
    next_block = 0;
    next_pos = 0;
  }

  // The layout of a paragraph in a column of the given width (points), made or kept.
  ParaLayout& LayoutOf(const Paragraph& para, double width) {
    for (auto it = kept.begin(); it != kept.end(); ++it) {
      if (it->para == &para && it->width == width) {
        kept.splice(kept.begin(), kept, it);
        return *kept.front().layout;
      }
    }
    auto made = std::make_shared<ParaLayout>();
    const ParaFormat& f = para.format;
    const double hang = std::min(0, f.first_indent);
    made->x = Pt(f.left_indent) + Pt(hang);
    const double avail = std::max(1.0, width - made->x - Pt(f.right_indent));
    PangoText text = ToPangoText(para);
    made->layout = pango_layout_new(context);
    SetFont(made->layout, para.mark, families);
    pango_layout_set_text(made->layout, text.utf8.data(), static_cast<int>(text.utf8.size()));
    PangoAttrList* attrs = AttributesOf(para, text, families);
    pango_layout_set_attributes(made->layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_width(made->layout, std::max(1, ToPango(avail)));
    pango_layout_set_wrap(made->layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_indent(made->layout,
                            ToPango(std::abs(Pt(f.first_indent))) * (f.first_indent < 0 ? -1 : 1));
    SetParagraphAlignment(made->layout, f.align, text.utf8);
    pango_layout_set_tabs(made->layout, tab_stops.For(std::max(0, -f.first_indent)));
    for (GSList* l = pango_layout_get_lines_readonly(made->layout); l != nullptr; l = l->next) {
      made->lines.push_back(static_cast<PangoLayoutLine*>(l->data));
    }
    made->byte_of_unit = std::move(text.byte_of_unit);
    std::size_t unit = 0;
    for (const TextRun& run : para.runs) {
      const std::size_t first = unit;
      unit += run.text.size();
      if (!run.format.link.empty())
        made->links.push_back(LinkSpan{made->byte_of_unit[first], made->byte_of_unit[unit],
                                       PercentEncodedUri(run.format.link)});
    }
    kept.push_front(Kept{&para, width, made});
    if (kept.size() > kKeptLayouts) kept.pop_back();
    return *made;
  }

  // The lines of a paragraph that starts at document position pos, in a column of width points.
  void LinesOf(const Paragraph& para, std::size_t pos, double width, std::vector<LineBox>& out) {
    ParaLayout& pl = LayoutOf(para, width);
    PangoLayoutIter* iter = pango_layout_get_iter(pl.layout);
    const std::size_t first = out.size();
    int line = 0;
    do {
      PangoLayoutLine* l = pango_layout_iter_get_line_readonly(iter);
      int y0 = 0, y1 = 0;
      pango_layout_iter_get_line_yrange(iter, &y0, &y1);
      PangoRectangle in_layout, in_line;
      pango_layout_iter_get_line_extents(iter, nullptr, &in_layout);
      pango_layout_line_get_extents(l, nullptr, &in_line);
      LineBox box;
      const auto unit = std::lower_bound(pl.byte_of_unit.begin(), pl.byte_of_unit.end(), l->start_index);
      box.start = pos + static_cast<std::size_t>(unit - pl.byte_of_unit.begin());
      box.line = line++;
      box.height = std::max(0.0, FromPango(y1 - y0));
      box.baseline = FromPango(pango_layout_iter_get_baseline(iter) - y0);
      box.x = pl.x + FromPango(in_layout.x - in_line.x);
      out.push_back(box);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    out[first].lead = Pt(para.format.space_before);
    out[first].height += out[first].lead;
    out.back().height += Pt(para.format.space_after);
  }

  static double CellTextWidth(const TableRow& row, const CellEdges& edges) {
    return std::max(1.0, edges.right - edges.left - 2 * Pt(row.gap));
  }

  // The lines of a row that starts at document position pos. A row of exact height (\trrh
  // below zero) is still as tall as its text: no text is ever cut off.
  RowLines LinesOfRow(const TableRow& row, std::size_t pos) {
    RowLines out;
    out.edges = FittedEdges(row, flow_width);
    std::vector<LineBox> boxes;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      std::vector<CellLine>& cell = out.cells.emplace_back();
      double top = 0;
      for (std::size_t p = 0; p < row.cells[i].paragraphs.size(); ++p) {
        const Paragraph& para = row.cells[i].paragraphs[p];
        boxes.clear();
        LinesOf(para, pos, CellTextWidth(row, out.edges[i]), boxes);
        for (const LineBox& box : boxes) {
          cell.push_back(CellLine{p, top, box});
          top += box.height;
        }
        pos += para.TextLength() + 1;
      }
    }
    // The cells' first lines share one baseline, as a label and its value do, whatever fonts
    // their scripts take (a Japanese value's font stands taller than a Latin label's).
    double baseline = 0;
    for (const std::vector<CellLine>& cell : out.cells)
      if (!cell.empty()) baseline = std::max(baseline, cell.front().box.lead + cell.front().box.baseline);
    for (std::vector<CellLine>& cell : out.cells) {
      if (cell.empty()) continue;
      const double shift = baseline - (cell.front().box.lead + cell.front().box.baseline);
      for (CellLine& line : cell) line.top += shift;
      out.height = std::max(out.height, cell.back().top + cell.back().box.height);
    }
    if (row.min_height != 0) out.height = std::max(out.height, Pt(std::abs(row.min_height)));
    out.end = pos + 1;
    return out;
  }

  // Adds the next block to the flow; false when the whole document is in it.
  bool Extend() {
    const std::vector<Block>& blocks = doc.Blocks();
    if (next_block >= blocks.size()) return false;
    const Block& block = blocks[next_block];
    if (block.row) {
      FlowItem item;
      item.block = next_block;
      item.row = rows.size();
      rows.push_back(LinesOfRow(*block.row, next_pos));
      item.box.start = next_pos;
      item.box.height = rows.back().height;
      flow.push_back(item);
    } else {
      line_boxes.clear();
      LinesOf(block.paragraph, next_pos, flow_width, line_boxes);
      for (const LineBox& box : line_boxes) flow.push_back(FlowItem{next_block, kNoRow, box});
    }
    next_pos += BlockLength(block);
    ++next_block;
    return true;
  }

  // Where in its row a page that starts at pos (inside the row) continues: the top of the
  // band the last page left off at, or of the line that holds pos.
  double ContinuationTop(const FlowItem& item, std::size_t pos) const {
    if (auto it = continued.find(pos); it != continued.end()) return it->second;
    // The cells follow one another in position order: the last one starting at or before pos
    // holds it.
    const CellLine* holder = nullptr;
    for (const std::vector<CellLine>& cell : rows[item.row].cells) {
      if (cell.empty() || cell.front().box.start > pos) break;
      auto after = std::upper_bound(cell.begin(), cell.end(), pos,
                                    [](std::size_t p, const CellLine& l) { return p < l.box.start; });
      holder = &*(after - 1);
    }
    return holder ? holder->top : 0;
  }

  // Where a band of the row from `from` ends when space points are left on the page: before the
  // first line of any cell that would not fit, so every line lands whole on one page. A line
  // taller than the whole space goes in alone when force is set (the page is empty otherwise).
  static double CutRow(const RowLines& row, double from, double space, bool force) {
    double cut = row.height;
    for (const std::vector<CellLine>& cell : row.cells) {
      auto line = std::lower_bound(cell.begin(), cell.end(), from,
                                   [](const CellLine& l, double y) { return l.top < y; });
      for (; line != cell.end(); ++line) {
        if (line->top + line->box.height - from > space) {
          cut = std::min(cut, line->top);
          break;
        }
      }
    }
    if (cut > from || !force) return cut;
    cut = row.height;
    for (const std::vector<CellLine>& cell : row.cells) {
      auto line = std::lower_bound(cell.begin(), cell.end(), from,
                                   [](const CellLine& l, double y) { return l.top < y; });
      if (line != cell.end()) cut = std::min(cut, line->top + line->box.height);
    }
    return cut > from ? cut : row.height;
  }

  // The position at which the next page takes up the row after a band that ends at cut: the
  // first line at or below cut of the first cell that has one. The position must lie beyond
  // the page's start, so that every page advances; the band's top is remembered for it.
  std::size_t ContinueRow(const RowLines& row, double cut, std::size_t page_start) {
    std::size_t pos = row.end;
    for (const std::vector<CellLine>& cell : row.cells) {
      auto line = std::lower_bound(cell.begin(), cell.end(), cut,
                                   [](const CellLine& l, double y) { return l.top < y; });
      if (line != cell.end()) {
        pos = line->box.start;
        break;
      }
    }
    pos = std::min(std::max(pos, page_start + 1), row.end - 1);
    continued[pos] = cut;
    return pos;
  }

  // Draws the band [from, cut) of a row with its top at y; the band is height points tall.
  void DrawRow(cairo_t* cr, const TableRow& row, const RowLines& lines, double x, double y, double from,
               double cut, double height) {
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const Cell& cell = row.cells[i];
      const double left = x + lines.edges[i].left, right = x + lines.edges[i].right;
      const double width = CellTextWidth(row, lines.edges[i]);
      for (const CellLine& line : lines.cells[i]) {
        if (line.top < from || line.top >= cut) continue;
        ParaLayout& pl = LayoutOf(cell.paragraphs[line.paragraph], width);
        if (static_cast<std::size_t>(line.box.line) >= pl.lines.size()) continue;
        const double baseline = y + line.top - from + line.box.lead + line.box.baseline;
        PangoLayoutLine* shown = pl.lines[static_cast<std::size_t>(line.box.line)];
        cairo_move_to(cr, left + Pt(row.gap) + line.box.x, baseline);
        ShowLine(cr, shown);
        TagLinks(cr, pl, shown, left + Pt(row.gap) + pl.x, baseline);
      }
      auto edge = [cr](const CellBorder& border, double x0, double y0, double x1, double y1) {
        if (border.width <= 0) return;
        cairo_save(cr);
        cairo_set_source_rgb(cr, border.color.r / 255.0, border.color.g / 255.0, border.color.b / 255.0);
        cairo_set_line_width(cr, Pt(border.width));
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
        cairo_restore(cr);
      };
      // A row split across pages is open where it continues.
      if (from == 0) edge(cell.top, left, y, right, y);
      if (cut >= lines.height) edge(cell.bottom, left, y + height, right, y + height);
      edge(cell.left, left, y, left, y + height);
      edge(cell.right, right, y, right, y + height);
    }
  }

  // Marks where the links of one drawn line are: a link tag over each stretch of the line that
  // shows a link's text (only PDF surfaces keep tags), and the same area in link_areas when
  // the caller asked for them. left is the layout's left edge and baseline the line's
  // baseline, in user space.
  void TagLinks(cairo_t* cr, const ParaLayout& pl, PangoLayoutLine* line, double left, double baseline) {
    for (const LinkSpan& link : pl.links) {
      const int start = std::max(link.start, line->start_index);
      const int end = std::min(link.end, line->start_index + line->length);
      if (start >= end) continue;
      PangoRectangle logical;
      pango_layout_line_get_extents(line, nullptr, &logical);
      int* ranges = nullptr;
      int count = 0;
      pango_layout_line_get_x_ranges(line, start, end, &ranges, &count);
      for (int r = 0; r < count; ++r) {
        // Link areas are given in device space.
        double x0 = left + FromPango(ranges[2 * r]), y0 = baseline + FromPango(logical.y);
        double x1 = left + FromPango(ranges[2 * r + 1]), y1 = y0 + FromPango(logical.height);
        cairo_user_to_device(cr, &x0, &y0);
        cairo_user_to_device(cr, &x1, &y1);
        const std::string attributes =
            "rect=[" + AttributeNumber(std::min(x0, x1)) + " " + AttributeNumber(std::min(y0, y1)) + " " +
            AttributeNumber(std::abs(x1 - x0)) + " " + AttributeNumber(std::abs(y1 - y0)) + "] uri='" +
            AttributeUri(link.uri) + "'";
        cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.c_str());
        cairo_tag_end(cr, CAIRO_TAG_LINK);
        if (link_areas)
          link_areas->push_back(
              LinkArea{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), link.uri});
      }
      g_free(ranges);
    }
  }

  // Draws a line at the current point. On PostScript every glyph is handed its text through
  // the text renderer, so that the PDF made from the job keeps all of it (see glyph_texts.h);
  // cairo's PDF surface keeps the text of Pango's own drawing.
  void ShowLine(cairo_t* cr, PangoLayoutLine* line) {
    if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PS)
      text_renderer.ShowLine(cr, line);
    else
      pango_cairo_show_layout_line(cr, line);
  }

  void DrawLine(cairo_t* cr, const FlowItem& item, double x, double y) {
    ParaLayout& pl = LayoutOf(doc.Blocks()[item.block].paragraph, flow_width);
    if (static_cast<std::size_t>(item.box.line) >= pl.lines.size()) return;
    PangoLayoutLine* line = pl.lines[static_cast<std::size_t>(item.box.line)];
    const double baseline = y + item.box.lead + item.box.baseline;
    cairo_move_to(cr, x + item.box.x, baseline);
    ShowLine(cr, line);
    TagLinks(cr, pl, line, x + pl.x, baseline);
  }

  static void DrawShape(cairo_t* cr, PangoAttrShape* shape, gboolean do_path, gpointer data) {
    if (do_path) return;
    auto* self = static_cast<Impl*>(data);
    const auto* picture = static_cast<const RichPicture*>(shape->data);
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    const double w = FromPango(shape->logical_rect.width), h = FromPango(shape->logical_rect.height);
    y += FromPango(shape->logical_rect.y);
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_new_path(cr);
    if (cairo_surface_t* surface = self->pictures.Get(*picture, w, h)) {
      const double sw = cairo_image_surface_get_width(surface);
      const double sh = cairo_image_surface_get_height(surface);
      cairo_translate(cr, x, y);
      cairo_scale(cr, w / sw, h / sh);
      cairo_set_source_surface(cr, surface, 0, 0);
      cairo_rectangle(cr, 0, 0, sw, sh);
      cairo_fill(cr);
    } else {
      // A picture that cannot be shown keeps its place as an outlined box, with what it is
      // written inside.
      cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
      cairo_set_line_width(cr, 0.5);
      cairo_rectangle(cr, x + 0.25, y + 0.25, std::max(0.0, w - 0.5), std::max(0.0, h - 0.5));
      cairo_stroke(cr);
      if (!picture->description.empty()) self->DrawDescription(cr, picture->description, x, y, w, h);
    }
    cairo_restore(cr);
  }

  // The description of a picture not shown, centred in its box and clipped to it.
  void DrawDescription(cairo_t* cr, const std::u16string& description, double x, double y, double w,
                       double h) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 8");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    const std::string text = Utf16ToUtf8(description);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_width(layout, ToPango(std::max(1.0, w - 4)));
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_move_to(cr, x + 2, y + std::max(0.0, (h - FromPango(logical.height)) / 2));
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
  }

  struct Kept {
    const Paragraph* para;
    double width;
    std::shared_ptr<ParaLayout> layout;
  };

  const RichDocument& doc;
  PangoFontMap* font_map = nullptr;
  PangoContext* context = nullptr;
  std::list<Kept> kept;  // most recently used first
  std::vector<FlowItem> flow;
  std::vector<RowLines> rows;
  std::map<std::size_t, double> continued;  // page starts inside rows: the band's top
  std::vector<LineBox> line_boxes;          // scratch for Extend
  double flow_width = 0;
  std::uint64_t flow_revision = 0;
  std::size_t length = 0;
  std::size_t next_block = 0, next_pos = 0;  // the first block not yet in the flow
  PictureCache pictures;
  FamilyNames families;
  TabStops tab_stops;
  std::vector<LinkArea>* link_areas = nullptr;  // the request's, while a page is drawn
  GlyphTexts glyph_texts;                       // for all pages drawn, kept by Clear
  TextRenderer text_renderer{glyph_texts, &Impl::DrawShape, this};
};

RichLayout::RichLayout(const RichDocument& document) : impl_(std::make_unique<Impl>(document)) {}

RichLayout::~RichLayout() = default;

void RichLayout::Clear() { impl_->Clear(); }

std::map<std::string, std::u16string> RichLayout::GlyphNames() const { return impl_->glyph_texts.Names(); }

std::size_t RichLayout::FormatRange(cairo_t* cr, double units_per_inch, const FormatRangeRequest& request) {
  Impl& d = *impl_;
  const double width = Pt(request.rc.right - request.rc.left);
  if (d.flow_revision != d.doc.Revision() || d.flow_width != width) d.Reset(width);
  if (request.start >= d.length) return d.length;
  while (d.next_pos <= request.start && d.Extend()) {
  }
  auto it = std::upper_bound(d.flow.begin(), d.flow.end(), request.start,
                             [](std::size_t pos, const FlowItem& item) { return pos < item.box.start; });
  std::size_t i = static_cast<std::size_t>(it - d.flow.begin()) - (it == d.flow.begin() ? 0 : 1);

  const bool render = request.render && cr != nullptr;
  d.link_areas = render ? request.links : nullptr;
  const double x = Pt(request.rc.left), top = Pt(request.rc.top);
  const double available = Pt(request.rc.bottom - request.rc.top);
  if (render) {
    cairo_save(cr);
    cairo_scale(cr, units_per_inch / 72.0, units_per_inch / 72.0);
    cairo_rectangle(cr, x, top, width, std::max(0.0, available));
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  double y = 0;
  bool placed = false;
  std::size_t next = d.length;
  for (;; ++i) {
    if (i >= d.flow.size() && !d.Extend()) break;
    const FlowItem& item = d.flow[i];
    if (item.box.start >= request.end) {
      next = item.box.start;
      break;
    }
    if (item.row == kNoRow) {
      // The first item of a page always goes in, so every page advances.
      if (placed && y + item.box.height > available) {
        next = item.box.start;
        break;
      }
      if (render) d.DrawLine(cr, item, x, top + y);
      y += item.box.height;
      placed = true;
      continue;
    }
    // A table row goes to the next page when it fits there whole; one taller than a page is
    // split between lines and continues on the next page.
    const RowLines& row = d.rows[item.row];
    const TableRow& table_row = *d.doc.Blocks()[item.block].row;
    const bool continuing = !placed && request.start > item.box.start;
    const double from = continuing ? d.ContinuationTop(item, request.start) : 0;
    const double rest = row.height - from;
    double cut = row.height;
    if (y + rest > available) {
      if (placed && rest <= available) {
        next = item.box.start;
        break;
      }
      cut = Impl::CutRow(row, from, available - y, !placed);
      if (cut <= from) {
        next = item.box.start;
        break;
      }
    }
    const double band = cut >= row.height ? rest : available - y;
    if (render) d.DrawRow(cr, table_row, row, x, top + y, from, cut, std::min(band, available - y));
    y += band;
    placed = true;
    if (cut < row.height) {
      next = d.ContinueRow(row, cut, continuing ? request.start : item.box.start);
      break;
    }
  }
  if (render) cairo_restore(cr);
  return next;
}

}  // namespace ostrel
