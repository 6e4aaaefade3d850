// The HTML walker: gumbo's document tree to rich-text markup.
#include "platform/mime/html_body.h"

#include <glib.h>
#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/mime/ascii.h"
#include "platform/mime/css_style.h"
#include "platform/mime/html_input.h"
#include "platform/mime/html_parse.h"
#include "platform/mime/html_table.h"
#include "platform/mime/picture.h"

namespace mime {

namespace {

// Bodies longer than this many bytes (1 MiB) are cut into pieces near this size, and each piece is
// parsed and walked on its own.
constexpr std::size_t kPieceSize = 1u << 20;
// What gumbo may hold for one piece; real mail needs a small part of it.
constexpr std::size_t kParserBudget = 80u << 20;
// Tag nesting kept before parsing; LimitNesting strips tags deeper than this.
constexpr int kMaxTagDepth = 400;
// Tree depth walked by recursion; below it, FlatText reads the rest without recursing.
constexpr int kMaxWalkDepth = 1500;
constexpr std::string_view kMonospace = "Courier New";

// Heading sizes in half points, h1..h6.
constexpr int kHeadingSizes[] = {36, 30, 26, 24, 20, 18};

// gumbo's lookup of a named attribute; null when the element does not have it.
const char* Attribute(const GumboNode* node, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
  return a ? a->value : nullptr;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

// Link targets kept as links; any other scheme (javascript:, data:, file:, ...) is no link.
bool IsSafeLink(std::string_view href) {
  // The case of the scheme is ignored, so "MAILTO:x" is a link; the caller trims white space
  // first.
  for (std::string_view scheme : {"http://", "https://", "mailto:", "ftp://", "news:", "notes://", "tel:"})
    if (StartsWithNoCase(href, scheme)) return true;
  return false;
}

// The %XX escapes of a cid: reference undone.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A '%' needs two hex digits after it. "a%20b" gives "a b", while "%zz" or a '%' near the end
    // is kept as written.
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out.push_back(static_cast<char>(std::strtol(std::string(s.substr(i + 1, 2)).c_str(), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

int PixelAttribute(const GumboNode* node, const char* name) {
  const char* v = Attribute(node, name);
  // Percent sizes, and numbers outside 1..20000, give 0, which means no size. atoi reads "120px"
  // as 120.
  if (!v || std::strchr(v, '%')) return 0;
  const int n = std::atoi(v);
  return n > 0 && n <= 20000 ? n : 0;
}

bool IsSkipped(const GumboNode* node) {
  // Elements outside the HTML namespace, and the tags listed, are dropped with everything below
  // them, text included.
  if (node->v.element.tag_namespace != GUMBO_NAMESPACE_HTML) return true;  // svg, math
  switch (node->v.element.tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_META:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_MAP:
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_DATALIST:
    case GUMBO_TAG_KEYGEN:
    case GUMBO_TAG_MENUITEM: return true;
    default: return false;
  }
}

// Tags whose content is a paragraph of its own: Element ends the open paragraph before and after
// them.
bool IsBlock(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH: return true;
    default: return false;
  }
}

// The list style of the markup for an <ol>/<ul> (type attribute or list-style-type).
std::string ListStyle(const GumboNode* node, bool ordered) {
  // The type attribute is read first, and a list-style-type found in style overrides it; among
  // style matches, the last in this table wins. So type="I" gives "romanupper", "square" in style
  // gives "square", and type="1" falls to "number" or "bullet".
  std::string type;
  if (const char* t = Attribute(node, "type")) type = t;
  if (const char* style = Attribute(node, "style")) {
    const std::string s = AsciiLower(style);
    for (const auto& [css, list] :
         {std::pair{"lower-alpha", "a"}, std::pair{"lower-latin", "a"}, std::pair{"upper-alpha", "A"},
          std::pair{"upper-latin", "A"}, std::pair{"lower-roman", "i"}, std::pair{"upper-roman", "I"},
          std::pair{"square", "square"}, std::pair{"circle", "circle"}})
      if (s.find(css) != std::string::npos) type = list;
  }
  if (type == "a") return "alphalower";
  if (type == "A") return "alphaupper";
  if (type == "i") return "romanlower";
  if (type == "I") return "romanupper";
  if (type == "square" || type == "circle") return type;
  return ordered ? "number" : "bullet";
}

// Walks gumbo's tree depth first, handing formatting down in a Context copied for each element,
// and writes paragraphs, runs, tables and pictures through the MarkupWriter. The space flags are
// members, so white space collapses across element boundaries and across the pieces of one body.
class HtmlWalker {
 public:
  HtmlWalker(std::vector<RelatedPart>& related, Output& out) : related_(related), out_(out), w_(out.writer) {}

  void Document(const GumboNode* root) {
    // Called once for each piece of a body; the final Block closes the last paragraph, so the next
    // piece starts a new one.
    Walk(root, Context{}, 0);
    Block();
  }

 private:
  // Inherited formatting. It is passed by value, so changes made for one element reach only its
  // descendants and never its siblings or parent.
  struct Context {
    RunStyle run;
    ParStyle par;
    std::string link;
    std::string list;  // the style of the list being read, for its items
    bool pre = false;
  };

  void Walk(const GumboNode* node, const Context& ctx, int depth) {
    switch (node->type) {
      case GUMBO_NODE_DOCUMENT: Children(node, ctx, depth); break;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE:
        if (!IsSkipped(node)) Element(node, ctx, depth);
        break;
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_CDATA:
      // White-space-only nodes go through Text as well, so they collapse with their neighbours.
      case GUMBO_NODE_WHITESPACE: Text(node->v.text.text, ctx); break;
      case GUMBO_NODE_COMMENT: break;
    }
  }

  void Children(const GumboNode* node, const Context& ctx, int depth) {
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    // At kMaxWalkDepth the subtree is read flat: its text keeps this node's context, but loses its
    // own formatting, blocks and tables.
    if (depth >= kMaxWalkDepth) {
      FlatText(node, ctx);
      return;
    }
    for (unsigned i = 0; i < children.length; ++i)
      Walk(static_cast<const GumboNode*>(children.data[i]), ctx, depth + 1);
  }

  // The text below node without its structure, for trees deeper than the walk goes.
  void FlatText(const GumboNode* node, const Context& ctx) {
    // An explicit stack replaces recursion; children are pushed last-first so they pop in document
    // order.
    std::vector<const GumboNode*> stack{node};
    while (!stack.empty()) {
      const GumboNode* n = stack.back();
      stack.pop_back();
      if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA) {
        Text(n->v.text.text, ctx);
      } else if ((n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) && !IsSkipped(n)) {
        const GumboVector& c = n->v.element.children;
        for (unsigned i = c.length; i > 0; --i) stack.push_back(static_cast<const GumboNode*>(c.data[i - 1]));
      }
    }
  }

  // ctx is a copy: the tag, its attributes and its style change it for this element's children
  // only.
  void Element(const GumboNode* node, Context ctx, int depth) {
    const GumboTag tag = node->v.element.tag;
    RunStyle& run = ctx.run;
    // -1 means no alignment given; a tag, an align attribute or a text-align may set it, and it is
    // applied only to block elements.
    int align = -1;
    switch (tag) {
      case GUMBO_TAG_B:
      case GUMBO_TAG_STRONG: run.bold = true; break;
      case GUMBO_TAG_I:
      case GUMBO_TAG_EM:
      case GUMBO_TAG_CITE:
      case GUMBO_TAG_VAR:
      case GUMBO_TAG_DFN:
      case GUMBO_TAG_ADDRESS: run.italic = true; break;
      case GUMBO_TAG_U:
      case GUMBO_TAG_INS: run.underline = true; break;
      case GUMBO_TAG_S:
      case GUMBO_TAG_STRIKE:
      case GUMBO_TAG_DEL: run.strike = true; break;
      case GUMBO_TAG_CODE:
      case GUMBO_TAG_TT:
      case GUMBO_TAG_KBD:
      case GUMBO_TAG_SAMP: run.font = kMonospace; break;
      case GUMBO_TAG_PRE:
      case GUMBO_TAG_LISTING:
      case GUMBO_TAG_XMP:
      case GUMBO_TAG_PLAINTEXT:
        run.font = kMonospace;
        ctx.pre = true;
        break;
      case GUMBO_TAG_H1:
      case GUMBO_TAG_H2:
      case GUMBO_TAG_H3:
      case GUMBO_TAG_H4:
      case GUMBO_TAG_H5:
      case GUMBO_TAG_H6:
        run.bold = true;
        // The index assumes gumbo's H1..H6 tags are consecutive; h3 gives 26 half points (13 pt).
        run.half_points = kHeadingSizes[tag - GUMBO_TAG_H1];
        break;
      case GUMBO_TAG_TH: run.bold = true; break;
      case GUMBO_TAG_CENTER: align = 1; break;
      case GUMBO_TAG_FONT:
        if (const char* face = Attribute(node, "face")) {
          const std::string family = CssFontFamily(face);
          if (!family.empty()) run.font = family;
        }
        if (const char* size = Attribute(node, "size")) {
          if (const int half = HtmlFontSize(size)) run.half_points = half;
        }
        if (const char* color = Attribute(node, "color")) {
          if (ParseCssColor(color, &run.color)) run.has_color = true;
        }
        break;
      case GUMBO_TAG_A:
        if (const char* href = Attribute(node, "href")) {
          // An href that is not a safe link keeps the link inherited from any enclosing <a>.
          const std::string_view target = TrimWhite(href);
          if (IsSafeLink(target)) ctx.link = std::string(target);
        }
        break;
      default: break;
    }
    // On img and table, align is ignored.
    if (const char* a = Attribute(node, "align"); a && tag != GUMBO_TAG_IMG && tag != GUMBO_TAG_TABLE) {
      if (const int parsed = ParseAlign(a); parsed >= 0) align = parsed;
    }
    // The style is read after the tag's defaults and its presentational attributes, so inline CSS
    // overrides both.
    if (const char* style = Attribute(node, "style")) ApplyInlineStyle(style, run, &align, nullptr);

    switch (tag) {
      case GUMBO_TAG_BR:
        // A <br> outside a paragraph opens one so the break has a place. After it, leading white
        // space on the new line is dropped and any pending space is discarded.
        if (!w_.InParagraph()) w_.StartParagraph(ctx.par);
        w_.Break();
        after_space_ = true;
        pending_space_ = false;
        return;
      case GUMBO_TAG_HR:
        Block();
        w_.HorizontalRule(ctx.par);
        return;
      case GUMBO_TAG_IMG: Image(node, ctx); return;
      case GUMBO_TAG_TABLE: Table(node, ctx, depth); return;
      default: break;
    }
    // Inline elements pass their changed context to their children without ending the paragraph.
    if (!IsBlock(tag)) {
      Children(node, ctx, depth);
      return;
    }
    if (align >= 0) ctx.par.align = align;
    switch (tag) {
      case GUMBO_TAG_UL:
      case GUMBO_TAG_OL:
      case GUMBO_TAG_MENU:
      case GUMBO_TAG_DIR:
        ctx.list = ListStyle(node, tag == GUMBO_TAG_OL);
        // The list's own paragraph is not an item; the indent grows one step, up to 12, and
        // list_instances_ gives each list a number of its own.
        ctx.par.list.clear();
        ctx.par.indent = std::min(ctx.par.indent + 1, 12);
        ctx.par.list_instance = ++list_instances_;
        break;
      // An <li> outside any list gets bullets.
      case GUMBO_TAG_LI: ctx.par.list = ctx.list.empty() ? "bullet" : ctx.list; break;
      case GUMBO_TAG_BLOCKQUOTE:
      case GUMBO_TAG_DD:
        ctx.par.list.clear();
        ctx.par.indent = std::min(ctx.par.indent + 1, 12);
        break;
      default: break;
    }
    // Blocks end the paragraph before and after their content, so their text never joins the text
    // around them.
    Block();
    Children(node, ctx, depth);
    Block();
  }

  // Ends the paragraph being written: what follows starts a new one.
  void Block() {
    w_.EndParagraph();
    after_space_ = true;
    pending_space_ = false;
  }

  void Text(std::string_view text, const Context& ctx) {
    // Preformatted text is written as is; after_space_ still tracks its last character for the
    // text that follows.
    if (ctx.pre) {
      if (!w_.InParagraph()) w_.StartParagraph(ctx.par);
      w_.Text(text, ctx.run, ctx.link);
      after_space_ = !text.empty() && std::isspace(static_cast<unsigned char>(text.back()));
      return;
    }
    // White space collapses to one space between words (in the formatting of the text before
    // it), and to nothing at a line's start or end.
    std::string collapsed;
    collapsed.reserve(text.size());
    // Example: for "<b>foo </b>bar", the space is read in bold and left pending; "bar" is plain,
    // so the space is written as its own bold run before it. If both words share a run and link,
    // the space joins the run of the text that follows.
    for (char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        // White space at a paragraph's start, or after another space, is dropped.
        if (w_.InParagraph() && !after_space_) {
          after_space_ = pending_space_ = true;
          space_run_ = ctx.run;
          space_link_ = ctx.link;
        }
        continue;
      }
      // A new paragraph drops any space left pending from before it.
      if (!w_.InParagraph()) {
        w_.StartParagraph(ctx.par);
        pending_space_ = false;
      }
      if (pending_space_) {
        if (space_run_ == ctx.run && space_link_ == ctx.link)
          collapsed.push_back(' ');
        else
          WritePendingSpace();
        pending_space_ = false;
      }
      after_space_ = false;
      collapsed.push_back(c);
    }
    w_.Text(collapsed, ctx.run, ctx.link);
  }

  // Writes a held space in the formatting it was read in, then clears it.
  void WritePendingSpace() {
    if (pending_space_) w_.Text(" ", space_run_, space_link_);
    pending_space_ = false;
  }

  void Image(const GumboNode* node, const Context& ctx) {
    const char* src_attr = Attribute(node, "src");
    const std::string_view src = TrimWhite(src_attr ? src_attr : "");
    const int width = PixelAttribute(node, "width"), height = PixelAttribute(node, "height");
    if (!w_.InParagraph()) w_.StartParagraph(ctx.par);
    // A pending space goes before the picture. after_space_ is false, so white space after the
    // picture still counts.
    WritePendingSpace();
    after_space_ = false;
    if (StartsWithNoCase(src, "data:")) {
      DataPicture(src, width, height);
      return;
    }
    RelatedPart* part = nullptr;
    if (StartsWithNoCase(src, "cid:")) {
      // A cid: reference may be %-escaped and wrapped in "<>"; both are undone to match
      // content_id. Among parts with the same id, the last one wins.
      std::string id = Unescape(src.substr(4));
      if (id.size() >= 2 && id.front() == '<' && id.back() == '>') id = id.substr(1, id.size() - 2);
      for (RelatedPart& p : related_)
        if (p.content_id == id) part = &p;
      if (!part) {
        // The message names a part it does not hold.
        PicturePlaceholder(src, ctx.run, out_);
        out_.Reason("picture not shown");
        return;
      }
    } else if (!src.empty()) {
      // Content-Location must match the src exactly; parts without a location never match.
      for (RelatedPart& p : related_)
        if (!p.location.empty() && p.location == src) part = &p;
    }
    if (!part) {
      // Remote and local addresses are never fetched.
      PicturePlaceholder(src.empty() ? std::string_view("no source") : src, ctx.run, out_);
      return;
    }
    // A picture that cannot be drawn is attached as well as named.
    part->used = !SniffPicture(part->data).format.empty();
    // used is true only when SniffPicture recognises a format, even though DrawPicture is called
    // in either case.
    DrawPicture(part->data, part->content_type, part->file_name, width, height, out_);
  }

  // "data:[type][;base64],payload"
  void DataPicture(std::string_view src, int width, int height) {
    // Example: "data:image/png;base64,AAAA" gives head "image/png;base64" and type "image/png".
    // Without a comma, DrawPicture gets no data and no type.
    const std::size_t comma = src.find(',');
    if (comma == std::string_view::npos) {
      DrawPicture({}, "", "", width, height, out_);
      return;
    }
    const std::string_view head = src.substr(5, comma - 5);
    const std::string_view type = head.substr(0, head.find(';'));
    // The payload is %-unescaped first, then decoded in place when ";base64" is given; a failed
    // decode leaves it empty.
    std::string payload = Unescape(src.substr(comma + 1));
    if (head.find(";base64") != std::string_view::npos) {
      gsize n = 0;
      guchar* decoded = g_base64_decode_inplace(payload.data(), &n);
      payload.resize(decoded ? n : 0);
    }
    DrawPicture(payload, type, "", width, height, out_);
  }

  void Table(const GumboNode* node, const Context& ctx, int depth) {
    const HtmlTable table = ReadHtmlTable(node);
    Block();
    Context cell_ctx = ctx;
    // Cells keep the table's run formatting and link, but start with default paragraph style, no
    // list and no preformatting.
    cell_ctx.par = ParStyle{};
    cell_ctx.list.clear();
    cell_ctx.pre = false;
    if (table.caption) {
      Context caption = cell_ctx;
      // The caption is centred and written as its own paragraph above the table.
      caption.par.align = 1;
      Children(table.caption, caption, depth + 1);
      Block();
    }
    // A table with no rows writes only its caption.
    if (table.rows.empty()) return;
    int border = 0;
    // The border attribute is clamped to 0..4 pixels; a border in the table's style overrides it.
    if (const char* b = Attribute(node, "border")) border = std::clamp(std::atoi(b), 0, 4);
    if (const char* style = Attribute(node, "style")) {
      RunStyle ignored;
      ApplyInlineStyle(style, ignored, nullptr, &border);
    }
    w_.StartTable(table.column_percents);
    for (const auto& row : table.rows) {
      w_.StartRow();
      for (const HtmlCell& cell : row) {
        // Each cell starts from the table's border, and its own style may change it.
        int cell_border = border;
        Context c = cell_ctx;
        if (cell.node->v.element.tag == GUMBO_TAG_TH) c.par.align = 1;
        if (const char* style = Attribute(cell.node, "style")) {
          RunStyle ignored;
          ApplyInlineStyle(style, ignored, nullptr, &cell_border);
        }
        w_.StartCell(cell.column_span, cell.row_span, cell_border);
        // Each cell starts like a fresh line, so no space carries in from the cell before.
        after_space_ = true;
        pending_space_ = false;
        // The cell goes through Element, so its align, style and th bolding apply; td and th are
        // blocks, so its content is bracketed by Block.
        Element(cell.node, c, depth + 1);
        w_.EndCell();
      }
      w_.EndRow();
    }
    w_.EndTable();
    Block();
  }

  std::vector<RelatedPart>& related_;
  Output& out_;
  MarkupWriter& w_;
  // Counts lists opened so far in this body, to give each list a number.
  int list_instances_ = 0;
  bool after_space_ = true;     // the last character read is a space, or none is on the line
  bool pending_space_ = false;  // a space read after a word, written before the next one
  // The formatting and link that a pending space is written in.
  RunStyle space_run_;
  std::string space_link_;
};

}  // namespace

// One walker serves every piece, so list numbers and the space state carry from piece to piece;
// limited is reused for each piece that needs stripping. When ParseHtmlWithin reports failure,
// that piece is shown as tag-free text and a reason is recorded.
void WriteHtml(std::string_view html, std::vector<RelatedPart>& related, Output& out) {
  HtmlWalker walker(related, out);
  std::string limited;
  for (std::string_view piece : HtmlPieces(html, kPieceSize)) {
    const std::string_view input =
        LimitNesting(piece, kMaxTagDepth, &limited) ? std::string_view(limited) : piece;
    if (ParseHtmlWithin(input, kParserBudget, [&](const GumboNode* document) { walker.Document(document); }))
      continue;
    // Closes any open paragraph, so the fallback text starts a paragraph of its own.
    out.writer.EndParagraph();
    WriteTagFreeText(input, out.writer);
    out.Reason("damaged HTML: shown as text");
  }
}

}  // namespace mime
