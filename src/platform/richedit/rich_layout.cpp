#include "platform/richedit/rich_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <charconv>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/os/text.h"
#include "platform/richedit/picture.h"

namespace ostrel {

namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr int kDefaultTabTwips = 720;
constexpr int kTabStops = 64;
constexpr std::size_t kKeptLayouts = 64;

double Pt(int twips) { return twips / kTwipsPerPoint; }
double FromPango(int units) { return static_cast<double>(units) / PANGO_SCALE; }
int ToPango(double points) {
  return static_cast<int>(std::clamp(points * PANGO_SCALE, 0.0, 1.0e9));
}

// A paragraph's text for Pango (UTF-8) and where each UTF-16 unit starts in it.
struct PangoText {
  std::string utf8;
  std::vector<int> byte_of_unit;  // one per unit, plus the end
};

PangoText ToPangoText(const Paragraph& para) {
  PangoText t;
  std::u16string text;
  for (const TextRun& run : para.runs) text += run.text;
  t.byte_of_unit.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    t.byte_of_unit.push_back(static_cast<int>(t.utf8.size()));
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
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
    Insert(list, pango_attr_foreground_new(Channel(f.color.r), Channel(f.color.g), Channel(f.color.b)),
           s, e);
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
             pango_attr_shape_new_with_data(&box, &box, const_cast<RichPicture*>(run.picture.get()),
                                            nullptr, nullptr),
             s, e);
    }
  }
  return list;
}

// A number for cairo's tag attributes, always with a decimal point whatever the locale.
std::string AttributeNumber(double v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
  return std::string(buf, end);
}

// A link target as a URI in a single-quoted tag attribute: bytes outside printable ASCII are
// percent-encoded, quote and backslash escaped.
std::string AttributeUri(const std::u16string& link) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : Utf16ToUtf8(link)) {
    if (c <= 0x20 || c >= 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      if (c == '\\' || c == '\'') out += '\\';
      out += static_cast<char>(c);
    }
  }
  return out;
}

// One laid-out paragraph; x is where its layout's left edge goes, from the column's left.
struct ParaLayout {
  PangoLayout* layout = nullptr;
  std::vector<int> byte_of_unit;
  double x = 0;
  ~ParaLayout() {
    if (layout) g_object_unref(layout);
  }
};

// A unit of the page flow: one line of a paragraph, or one table row.
struct FlowItem {
  std::size_t start = 0;  // first position
  std::size_t block = 0;
  int line = -1;          // line of the paragraph; -1 for a row
  double height = 0;      // points, with the paragraph spacing that belongs to this line
  double top = 0;         // space above the line (space before a first line)
  double baseline = 0;    // from the line's top
  double line_x = 0;      // where the line starts, from the column's left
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
    kept.clear();
    flow_revision = 0;
    for (auto& [picture, surface] : pictures) {
      if (surface) cairo_surface_destroy(surface);
    }
    pictures.clear();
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
    pango_layout_set_indent(made->layout, ToPango(std::abs(Pt(f.first_indent))) *
                                              (f.first_indent < 0 ? -1 : 1));
    switch (f.align) {
      case Align::Left: pango_layout_set_alignment(made->layout, PANGO_ALIGN_LEFT); break;
      case Align::Center: pango_layout_set_alignment(made->layout, PANGO_ALIGN_CENTER); break;
      case Align::Right: pango_layout_set_alignment(made->layout, PANGO_ALIGN_RIGHT); break;
      case Align::Justify: pango_layout_set_justify(made->layout, TRUE); break;
    }
    PangoTabArray* tabs = pango_tab_array_new(kTabStops, FALSE);
    for (int i = 0; i < kTabStops; ++i) {
      pango_tab_array_set_tab(tabs, i, PANGO_TAB_LEFT, ToPango(Pt((i + 1) * kDefaultTabTwips)));
    }
    pango_layout_set_tabs(made->layout, tabs);
    pango_tab_array_free(tabs);
    made->byte_of_unit = std::move(text.byte_of_unit);
    kept.push_front(Kept{&para, width, made});
    if (kept.size() > kKeptLayouts) kept.pop_back();
    return *made;
  }

  // Height of a paragraph in a cell, with its spacing.
  double ParagraphHeight(const Paragraph& para, double width) {
    PangoRectangle logical;
    pango_layout_get_extents(LayoutOf(para, width).layout, nullptr, &logical);
    return Pt(para.format.space_before) + std::max(0.0, FromPango(logical.height)) +
           Pt(para.format.space_after);
  }

  static double CellLeft(const TableRow& row, std::size_t i) {
    return Pt(i == 0 ? row.left : row.cells[i - 1].right_edge);
  }
  static double CellTextWidth(const TableRow& row, std::size_t i) {
    return std::max(1.0, Pt(row.cells[i].right_edge) - CellLeft(row, i) - 2 * Pt(row.gap));
  }

  double RowHeight(const TableRow& row) {
    double height = 0;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      double h = 0;
      for (const Paragraph& para : row.cells[i].paragraphs) h += ParagraphHeight(para, CellTextWidth(row, i));
      height = std::max(height, h);
    }
    if (row.min_height > 0) height = std::max(height, Pt(row.min_height));
    if (row.min_height < 0) height = Pt(-row.min_height);
    return height;
  }

  void AddParagraphLines(const Paragraph& para, std::size_t block, std::size_t pos, double width) {
    ParaLayout& pl = LayoutOf(para, width);
    PangoLayoutIter* iter = pango_layout_get_iter(pl.layout);
    const std::size_t first_item = flow.size();
    int line = 0;
    do {
      PangoLayoutLine* l = pango_layout_iter_get_line_readonly(iter);
      int y0 = 0, y1 = 0;
      pango_layout_iter_get_line_yrange(iter, &y0, &y1);
      PangoRectangle in_layout, in_line;
      pango_layout_iter_get_line_extents(iter, nullptr, &in_layout);
      pango_layout_line_get_extents(l, nullptr, &in_line);
      FlowItem item;
      const auto unit = std::lower_bound(pl.byte_of_unit.begin(), pl.byte_of_unit.end(), l->start_index);
      item.start = pos + static_cast<std::size_t>(unit - pl.byte_of_unit.begin());
      item.block = block;
      item.line = line++;
      item.height = std::max(0.0, FromPango(y1 - y0));
      item.baseline = FromPango(pango_layout_iter_get_baseline(iter) - y0);
      item.line_x = pl.x + FromPango(in_layout.x - in_line.x);
      flow.push_back(item);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    flow[first_item].top = Pt(para.format.space_before);
    flow[first_item].height += flow[first_item].top;
    flow.back().height += Pt(para.format.space_after);
  }

  void BuildFlow(double width) {
    flow.clear();
    std::size_t pos = 0;
    const std::vector<Block>& blocks = doc.Blocks();
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if (blocks[b].row) {
        FlowItem item;
        item.start = pos;
        item.block = b;
        item.height = RowHeight(*blocks[b].row);
        flow.push_back(item);
      } else {
        AddParagraphLines(blocks[b].paragraph, b, pos, width);
      }
      pos += BlockLength(blocks[b]);
    }
    flow_width = width;
    flow_revision = doc.Revision();
  }

  void DrawRow(cairo_t* cr, const TableRow& row, double x, double y, double height) {
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const Cell& cell = row.cells[i];
      const double left = x + CellLeft(row, i), right = x + Pt(cell.right_edge);
      const double width = CellTextWidth(row, i);
      double top = y;
      for (const Paragraph& para : cell.paragraphs) {
        ParaLayout& pl = LayoutOf(para, width);
        top += Pt(para.format.space_before);
        cairo_move_to(cr, left + Pt(row.gap) + pl.x, top);
        pango_cairo_show_layout(cr, pl.layout);
        TagLayoutLinks(cr, para, pl, left + Pt(row.gap) + pl.x, top);
        PangoRectangle logical;
        pango_layout_get_extents(pl.layout, nullptr, &logical);
        top += FromPango(logical.height) + Pt(para.format.space_after);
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
      edge(cell.top, left, y, right, y);
      edge(cell.bottom, left, y + height, right, y + height);
      edge(cell.left, left, y, left, y + height);
      edge(cell.right, right, y, right, y + height);
    }
  }

  // Marks where the links of one drawn line are: a link tag over each stretch of the line that
  // shows a link's text (only PDF surfaces keep tags). left is the layout's left edge and
  // baseline the line's baseline, in user space.
  static void TagLinks(cairo_t* cr, const Paragraph& para, const ParaLayout& pl, PangoLayoutLine* line,
                       double left, double baseline) {
    std::size_t unit = 0;
    for (const TextRun& run : para.runs) {
      const std::size_t first = unit;
      unit += run.text.size();
      if (run.format.link.empty()) continue;
      const int start = std::max(pl.byte_of_unit[first], line->start_index);
      const int end = std::min(pl.byte_of_unit[unit], line->start_index + line->length);
      if (start >= end) continue;
      PangoRectangle logical;
      pango_layout_line_get_extents(line, nullptr, &logical);
      int* ranges = nullptr;
      int count = 0;
      pango_layout_line_get_x_ranges(line, start, end, &ranges, &count);
      const std::string uri = AttributeUri(run.format.link);
      for (int r = 0; r < count; ++r) {
        // Link areas are given in device space.
        double x0 = left + FromPango(ranges[2 * r]), y0 = baseline + FromPango(logical.y);
        double x1 = left + FromPango(ranges[2 * r + 1]), y1 = y0 + FromPango(logical.height);
        cairo_user_to_device(cr, &x0, &y0);
        cairo_user_to_device(cr, &x1, &y1);
        const std::string attributes = "rect=[" + AttributeNumber(std::min(x0, x1)) + " " +
                                       AttributeNumber(std::min(y0, y1)) + " " + AttributeNumber(std::abs(x1 - x0)) +
                                       " " + AttributeNumber(std::abs(y1 - y0)) + "] uri='" + uri + "'";
        cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.c_str());
        cairo_tag_end(cr, CAIRO_TAG_LINK);
      }
      g_free(ranges);
    }
  }

  // TagLinks for every line of a paragraph's layout whose top left corner is at (left, top).
  static void TagLayoutLinks(cairo_t* cr, const Paragraph& para, const ParaLayout& pl, double left, double top) {
    PangoLayoutIter* iter = pango_layout_get_iter(pl.layout);
    do {
      TagLinks(cr, para, pl, pango_layout_iter_get_line_readonly(iter), left,
               top + FromPango(pango_layout_iter_get_baseline(iter)));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
  }

  void DrawItem(cairo_t* cr, const FlowItem& item, double x, double y) {
    const Block& block = doc.Blocks()[item.block];
    if (block.row) {
      DrawRow(cr, *block.row, x, y, item.height);
      return;
    }
    ParaLayout& pl = LayoutOf(block.paragraph, flow_width);
    PangoLayoutLine* line = pango_layout_get_line_readonly(pl.layout, item.line);
    if (line == nullptr) return;
    cairo_move_to(cr, x + item.line_x, y + item.top + item.baseline);
    pango_cairo_show_layout_line(cr, line);
    TagLinks(cr, block.paragraph, pl, line, x + pl.x, y + item.top + item.baseline);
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
    auto found = self->pictures.find(picture);
    if (found == self->pictures.end()) {
      found = self->pictures.emplace(picture, DecodePicture(*picture)).first;
    }
    cairo_save(cr);
    cairo_new_path(cr);
    if (cairo_surface_t* surface = found->second) {
      const double sw = cairo_image_surface_get_width(surface);
      const double sh = cairo_image_surface_get_height(surface);
      cairo_translate(cr, x, y);
      cairo_scale(cr, w / sw, h / sh);
      cairo_set_source_surface(cr, surface, 0, 0);
      cairo_rectangle(cr, 0, 0, sw, sh);
      cairo_fill(cr);
    } else {
      // A picture that cannot be shown keeps its place as an outlined box.
      cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
      cairo_set_line_width(cr, 0.5);
      cairo_rectangle(cr, x + 0.25, y + 0.25, std::max(0.0, w - 0.5), std::max(0.0, h - 0.5));
      cairo_stroke(cr);
    }
    cairo_restore(cr);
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
  double flow_width = 0;
  std::uint64_t flow_revision = 0;
  std::map<const RichPicture*, cairo_surface_t*> pictures;
  FamilyNames families;
};

RichLayout::RichLayout(const RichDocument& document) : impl_(std::make_unique<Impl>(document)) {}

RichLayout::~RichLayout() = default;

void RichLayout::Clear() { impl_->Clear(); }

std::size_t RichLayout::FormatRange(cairo_t* cr, double units_per_inch,
                                    const FormatRangeRequest& request) {
  Impl& d = *impl_;
  const std::size_t length = d.doc.Length();
  if (request.start >= length) return length;
  const double width = Pt(request.rc.right - request.rc.left);
  if (d.flow_revision != d.doc.Revision() || d.flow_width != width) {
    d.Clear();
    d.BuildFlow(width);
  }
  auto it = std::upper_bound(d.flow.begin(), d.flow.end(), request.start,
                             [](std::size_t pos, const FlowItem& item) { return pos < item.start; });
  std::size_t i = static_cast<std::size_t>(it - d.flow.begin()) - (it == d.flow.begin() ? 0 : 1);

  const bool render = request.render && cr != nullptr;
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
  for (; i < d.flow.size(); ++i) {
    const FlowItem& item = d.flow[i];
    if (item.start >= request.end) break;
    // The first item of a page always goes in, so every page advances.
    if (placed && y + item.height > available) break;
    if (render) d.DrawItem(cr, item, x, top + y);
    y += item.height;
    placed = true;
  }
  if (render) cairo_restore(cr);
  return i < d.flow.size() ? d.flow[i].start : length;
}

}  // namespace ostrel
