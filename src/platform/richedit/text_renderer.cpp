#include "platform/richedit/text_renderer.h"

#include <hb.h>

#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

namespace {

// The instance struct; parent must come first so that Self's cast from a PangoRenderer holds.
struct OstrelTextRenderer {
  PangoRenderer parent;
  // Set only during ShowLine.
  cairo_t* cr;
  cairo_pattern_t* source;  // the context's source when the line started
  double x, y;              // the line's origin in user space
  // Points at the object passed to the TextRenderer constructor; the renderer does not own it.
  GlyphTexts* texts;
  // An optional callback for shape attributes, and its user data.
  PangoCairoShapeRendererFunc draw_shape;
  void* shape_data;
};

struct OstrelTextRendererClass {
  PangoRendererClass parent_class;
};

// Registers the GObject type, declaring ostrel_text_renderer_get_type and the init functions
// defined below.
G_DEFINE_TYPE(OstrelTextRenderer, ostrel_text_renderer, PANGO_TYPE_RENDERER)

OstrelTextRenderer* Self(PangoRenderer* renderer) { return reinterpret_cast<OstrelTextRenderer*>(renderer); }

// Converts Pango units to user space, e.g. 2048 gives 2.0 when PANGO_SCALE is 1024.
double Units(int pango) { return static_cast<double>(pango) / PANGO_SCALE; }

// The colour of part, as the attributes set it (the foreground's when part has none of its
// own, the context's source when neither has one).
void UseColor(OstrelTextRenderer* self, PangoRenderPart part) {
  const PangoColor* color = pango_renderer_get_color(&self->parent, part);
  guint16 alpha = pango_renderer_get_alpha(&self->parent, part);
  if (!color) {
    color = pango_renderer_get_color(&self->parent, PANGO_RENDER_PART_FOREGROUND);
    alpha = pango_renderer_get_alpha(&self->parent, PANGO_RENDER_PART_FOREGROUND);
  }
  if (!color) {
    cairo_set_source(self->cr, self->source);
    return;
  }
  // Pango colours use 16 bits per channel; an alpha of 0 means unset and draws opaque.
  cairo_set_source_rgba(self->cr, color->red / 65535.0, color->green / 65535.0, color->blue / 65535.0,
                        alpha ? alpha / 65535.0 : 1.0);
}

// The characters of text that the font maps to glyph.
bool IsNominal(hb_font_t* font, unsigned glyph, gunichar c) {
  hb_codepoint_t nominal = 0;
  // True when the font maps c to exactly this glyph; a null font never matches.
  return font && hb_font_get_nominal_glyph(font, c, &nominal) && nominal == glyph;
}

bool CanNameGlyph(gunichar c) { return c <= 0xFFFF && !(c >= 0xE000 && c <= 0xF8FF); }

// The texts to hand cairo for the glyphs [first, last) of one cluster, whose text is text: a
// glyph the font maps from one of the cluster's characters takes that character; what is left
// of the text goes with the first of the other glyphs, as a stand-in.
void ClusterTexts(OstrelTextRenderer* self, PangoFont* font, const PangoGlyphString* glyphs, int first,
                  int last, std::string_view text, std::vector<std::string>& out) {
  // The cluster's text is consumed as glyphs claim characters, so each character goes to at most
  // one glyph.
  hb_font_t* hb = pango_font_get_hb_font(font);
  std::string rest(text);
  int unclaimed = -1;
  for (int i = first; i < last; ++i) {
    const unsigned glyph = glyphs->glyphs[i].glyph;
    out[i].clear();
    // Empty glyphs get no text and cannot take the leftovers.
    if (glyph == PANGO_GLYPH_EMPTY) continue;
    bool claimed = false;
    // Characters are tried in text order, and the first one the font maps to this glyph wins.
    for (const char* p = rest.c_str(); *p; p = g_utf8_next_char(p)) {
      const gunichar c = g_utf8_get_char(p);
      if (CanNameGlyph(c) && IsNominal(hb, glyph, c)) {
        const std::size_t at = static_cast<std::size_t>(p - rest.c_str());
        const std::size_t size = static_cast<std::size_t>(g_utf8_next_char(p) - p);
        out[i] = rest.substr(at, size);
        rest.erase(at, size);
        claimed = true;
        break;
      }
    }
    // Only the first unmatched glyph is remembered.
    if (!claimed && unclaimed < 0) unclaimed = i;
  }
  // Leftovers go to that glyph through StandIn, keyed by the HarfBuzz face, or by the PangoFont
  // when there is none; e.g. an 'fi' ligature glyph matches neither letter alone and receives
  // both.
  if (unclaimed >= 0 && !rest.empty())
    out[unclaimed] = self->texts->StandIn(hb ? hb_font_get_face(hb) : static_cast<void*>(font),
                                          glyphs->glyphs[unclaimed].glyph, rest);
}

void DrawGlyphItem(PangoRenderer* renderer, const char* text, PangoGlyphItem* item, int x, int y) {
  OstrelTextRenderer* self = Self(renderer);
  PangoFont* font = item->item->analysis.font;
  const PangoGlyphString* glyphs = item->glyphs;
  // An item with no cairo font, or with any glyph its fonts lack, is drawn without text mapping.
  cairo_scaled_font_t* scaled = font ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)) : nullptr;
  bool unknown = scaled == nullptr;
  for (int i = 0; i < glyphs->num_glyphs && !unknown; ++i)
    unknown = (glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
  cairo_save(self->cr);
  UseColor(self, PANGO_RENDER_PART_FOREGROUND);
  if (unknown) {
    // Glyphs the fonts lack are drawn as Pango draws them (boxes); they carry no text.
    cairo_move_to(self->cr, self->x + Units(x), self->y + Units(y));
    pango_cairo_show_glyph_string(self->cr, font, item->glyphs);
    cairo_restore(self->cr);
    return;
  }
  // Each cluster is the glyphs that share a start in the text; it ends where the next start
  // above it lies (glyphs of right-to-left text come in falling order).
  const int n = glyphs->num_glyphs;
  const int item_end = item->item->length;
  std::vector<std::string> texts(static_cast<std::size_t>(n));
  for (int i = 0; i < n;) {
    // Example: log clusters {0,0,3} in a 5-byte item give glyphs 0 and 1 the bytes [0,3) and glyph
    // 2 the bytes [3,5).
    int j = i + 1;
    while (j < n && glyphs->log_clusters[j] == glyphs->log_clusters[i]) ++j;
    const int start = glyphs->log_clusters[i];
    int end = item_end;
    for (int k = 0; k < n; ++k)
      if (glyphs->log_clusters[k] > start && glyphs->log_clusters[k] < end) end = glyphs->log_clusters[k];
    // log_clusters are byte offsets within the item, so the item's offset into the layout text is
    // added.
    ClusterTexts(self, font, glyphs, i, j,
                 std::string_view(text + item->item->offset + start, static_cast<std::size_t>(end - start)),
                 texts);
    i = j;
  }
  std::vector<cairo_glyph_t> shown;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;
  // The pen position in Pango units, advanced by every glyph's width, empty glyphs included.
  int at = x;
  for (int i = 0; i < n; ++i) {
    const PangoGlyphInfo& info = glyphs->glyphs[i];
    if (info.glyph != PANGO_GLYPH_EMPTY) {
      shown.push_back(cairo_glyph_t{info.glyph, self->x + Units(at + info.geometry.x_offset),
                                    self->y + Units(y + info.geometry.y_offset)});
      // One text cluster per shown glyph, with as many bytes as its text, possibly zero.
      clusters.push_back(
          cairo_text_cluster_t{static_cast<int>(texts[static_cast<std::size_t>(i)].size()), 1});
      utf8 += texts[static_cast<std::size_t>(i)];
    }
    at += info.geometry.width;
  }
  // Glyphs and text go to cairo together, so outputs such as PDF can record which text each glyph
  // shows.
  if (!shown.empty()) {
    cairo_set_scaled_font(self->cr, scaled);
    cairo_show_text_glyphs(self->cr, utf8.data(), static_cast<int>(utf8.size()), shown.data(),
                           static_cast<int>(shown.size()), clusters.data(), static_cast<int>(clusters.size()),
                           cairo_text_cluster_flags_t{});
  }
  cairo_restore(self->cr);
}

// Draws glyph strings that Pango hands over outside a glyph item, without text mapping.
void DrawGlyphs(PangoRenderer* renderer, PangoFont* font, PangoGlyphString* glyphs, int x, int y) {
  OstrelTextRenderer* self = Self(renderer);
  cairo_save(self->cr);
  UseColor(self, PANGO_RENDER_PART_FOREGROUND);
  cairo_move_to(self->cr, self->x + Units(x), self->y + Units(y));
  pango_cairo_show_glyph_string(self->cr, font, glyphs);
  cairo_restore(self->cr);
}

// Fills underline, strikethrough and background rectangles in the colour of their part.
void DrawRectangle(PangoRenderer* renderer, PangoRenderPart part, int x, int y, int width, int height) {
  OstrelTextRenderer* self = Self(renderer);
  cairo_save(self->cr);
  UseColor(self, part);
  cairo_rectangle(self->cr, self->x + Units(x), self->y + Units(y), Units(width), Units(height));
  cairo_fill(self->cr);
  cairo_restore(self->cr);
}

void DrawShape(PangoRenderer* renderer, PangoAttrShape* attr, int x, int y) {
  OstrelTextRenderer* self = Self(renderer);
  // Without a callback, shapes are not drawn.
  if (!self->draw_shape) return;
  cairo_save(self->cr);
  cairo_move_to(self->cr, self->x + Units(x), self->y + Units(y));
  // FALSE asks the callback to draw rather than to add a path.
  self->draw_shape(self->cr, attr, FALSE, self->shape_data);
  cairo_restore(self->cr);
}

void ostrel_text_renderer_init(OstrelTextRenderer*) {}

// Installs the four drawing hooks; the other hooks keep PangoRenderer's defaults.
void ostrel_text_renderer_class_init(OstrelTextRendererClass* klass) {
  PangoRendererClass* renderer = PANGO_RENDERER_CLASS(klass);
  renderer->draw_glyph_item = DrawGlyphItem;
  renderer->draw_glyphs = DrawGlyphs;
  renderer->draw_rectangle = DrawRectangle;
  renderer->draw_shape = DrawShape;
}

}  // namespace

// The renderer keeps pointers to texts and data, so both must outlive it.
TextRenderer::TextRenderer(GlyphTexts& texts, PangoCairoShapeRendererFunc draw_shape, void* data)
    : renderer_(static_cast<PangoRenderer*>(g_object_new(ostrel_text_renderer_get_type(), nullptr))) {
  OstrelTextRenderer* self = Self(renderer_);
  self->texts = &texts;
  self->draw_shape = draw_shape;
  self->shape_data = data;
}

// Drops the reference that g_object_new returned.
TextRenderer::~TextRenderer() { g_object_unref(renderer_); }

// Draws line with its origin at cr's current point.
void TextRenderer::ShowLine(cairo_t* cr, PangoLayoutLine* line) {
  OstrelTextRenderer* self = Self(renderer_);
  self->cr = cr;
  // Kept referenced for the whole line, so draws without a colour attribute use it even though
  // each draw sets its own source.
  self->source = cairo_pattern_reference(cairo_get_source(cr));
  // Without a current point cairo reports (0, 0), which then becomes the line's origin.
  cairo_get_current_point(cr, &self->x, &self->y);
  pango_renderer_draw_layout_line(renderer_, line, 0, 0);
  cairo_pattern_destroy(self->source);
  self->source = nullptr;
  self->cr = nullptr;
}

}  // namespace ostrel
