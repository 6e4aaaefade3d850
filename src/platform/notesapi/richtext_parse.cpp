// DXL rich-text markup to the document model, with expat; markup that is not well-formed is
// read leniently.
#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/notesapi/base64.h"
#include "platform/notesapi/picture_png.h"
#include "platform/notesapi/richtext_model.h"
#include "platform/os/text.h"

namespace lnapi {

namespace {

const char* Attr(const XML_Char** attrs, const char* name) {
  for (int i = 0; attrs[i]; i += 2)
    if (std::strcmp(attrs[i], name) == 0) return attrs[i + 1];
  return nullptr;
}

int ParseAlign(const char* a) {
  if (!a) return 0;
  if (!std::strcmp(a, "center")) return 1;
  if (!std::strcmp(a, "right")) return 2;
  if (!std::strcmp(a, "full")) return 3;
  return 0;
}

int Pixels(const char* v) {
  if (!v) return 0;
  const long n = std::strtol(v, nullptr, 10);
  return n > 0 && n < 100000 ? static_cast<int>(n) : 0;
}

// A DXL length ("1.5in", "2cm", "12pt", "96px") in twips; *percent is set instead for a
// relative length ("25%"). Without a unit the number is pixels.
bool Length(std::string_view v, int* twips, bool* percent = nullptr) {
  const std::string text(v);
  char* end = nullptr;
  const double n = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !(n >= 0) || n > 100000) return false;
  const std::string unit(end);
  double t = n * 15;  // pixels at 96 per inch
  if (unit == "in")
    t = n * 1440;
  else if (unit == "cm")
    t = n * 1440 / 2.54;
  else if (unit == "mm")
    t = n * 144 / 2.54;
  else if (unit == "pt")
    t = n * 20;
  else if (unit == "%") {
    if (!percent) return false;
    *percent = true;
    *twips = static_cast<int>(std::lround(n * 100));  // hundredths of a percent
    return true;
  } else if (!unit.empty() && unit != "px")
    return false;
  if (percent) *percent = false;
  *twips = static_cast<int>(std::lround(std::min(t, 31680.0)));
  return true;
}

bool ParseColor(const char* v, std::uint32_t* color) {
  static const std::map<std::string, std::uint32_t> kNames = {
      {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x008000},
      {"lime", 0x00FF00},  {"blue", 0x0000FF},   {"yellow", 0xFFFF00}, {"fuchsia", 0xFF00FF},
      {"aqua", 0x00FFFF},  {"gray", 0x808080},   {"maroon", 0x800000}, {"navy", 0x000080},
      {"olive", 0x808000}, {"purple", 0x800080}, {"teal", 0x008080},   {"silver", 0xC0C0C0}};
  if (!v) return false;
  if (v[0] == '#' && std::strlen(v) == 7) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(v + 1, &end, 16);
    if (*end) return false;
    *color = static_cast<std::uint32_t>(n);
    return true;
  }
  const auto it = kNames.find(v);
  if (it == kNames.end()) return false;
  *color = it->second;
  return true;
}

// Elements whose content is never text: code of every kind, the texts a popup shows, and the
// encoded data of pictures and objects outside a <picture> that is drawn.
bool NeverText(const std::string& n) {
  static const char* const kNames[] = {
      "code",        "formula",       "lotusscript", "javascript", "popuptext", "notesbitmap", "gif",
      "jpeg",        "png",           "bmp",         "cgm",        "wmf",       "svg",         "filedata",
      "rawitemdata", "compositedata", "objectdata",  "imagedata",  "pardef",    "script"};
  return std::find(std::begin(kNames), std::end(kNames), n) != std::end(kNames);
}

bool PictureFormat(const std::string& n) {
  return n == "png" || n == "jpeg" || n == "gif" || n == "bmp" || n == "notesbitmap" || n == "cgm" ||
         n == "wmf" || n == "svg";
}

// What a picture of this format is called on its placeholder.
std::string PictureName(const std::string& format) {
  if (format == "notesbitmap") return "Notes bitmap";
  if (format.empty()) return "Picture";
  std::string upper = format;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper + " picture";
}

// The paragraph definition of a <pardef>.
struct ParDef {
  int align = 0;
  int left = 1440, first = -1;  // from the page's edge, in twips; first -1: as left
  std::string list;             // the list style, empty when none
  bool hidden = false;          // hidden from Notes clients or from print
};

// The label of the count-th item (from 1) of a list of the given style.
std::string ListLabel(const std::string& list, int count) {
  if (list == "number") return std::to_string(count) + ".";
  if (list == "alphaupper" || list == "alphalower") {
    std::string letters;
    for (int n = count; n > 0; n = (n - 1) / 26)
      letters.insert(letters.begin(), static_cast<char>((list == "alphaupper" ? 'A' : 'a') + (n - 1) % 26));
    return letters + ".";
  }
  if (list == "romanupper" || list == "romanlower") {
    static const std::pair<int, const char*> kRoman[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string roman;
    int n = std::min(count, 3999);
    for (const auto& [value, digits] : kRoman)
      for (; n >= value; n -= value) roman += digits;
    if (list == "romanupper")
      for (char& c : roman) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return roman + ".";
  }
  if (list == "square") return "\xE2\x96\xAA";   // U+25AA
  if (list == "circle") return "\xE2\x97\xA6";   // U+25E6
  if (list == "uncheck") return "\xE2\x98\x90";  // U+2610
  if (list == "check") return "\xE2\x98\x91";    // U+2611
  return "\xE2\x80\xA2";                         // U+2022, bullets and styles not known
}

// Whether a hide attribute ("notes web print ...") keeps the paragraph out of a printout.
bool HiddenFromPrint(const char* hide) {
  if (!hide) return false;
  const std::string h = std::string(" ") + hide + " ";
  return h.find(" print ") != std::string::npos || h.find(" notes ") != std::string::npos;
}

// The notes:// URL of a link to a database, view or document: server (its common name),
// replica ID, view and document UNIDs, each component cut to the characters it may hold.
std::string NotesUrl(const char* server, const char* replica, const char* view, const char* document) {
  const auto hex = [](const char* v) {
    std::string out;
    for (const char* c = v ? v : ""; *c; ++c)
      if (std::isxdigit(static_cast<unsigned char>(*c))) out.push_back(*c);
    return out;
  };
  std::string name = server ? server : "";
  if (name.rfind("CN=", 0) == 0) name = name.substr(3);
  name = name.substr(0, name.find('/'));
  std::string url = "notes://";
  static const char* kHex = "0123456789ABCDEF";
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kHex[c >> 4]);
      url.push_back(kHex[c & 15]);
    }
  }
  url += "/" + hex(replica);
  for (const std::string& part : {hex(view), hex(document)}) {
    if (part.empty()) break;
    url += "/" + part;
  }
  return url;
}

class Builder {
 public:
  explicit Builder(RichDocument* doc) : doc_(doc) { styles_.emplace_back(); }

  void Start(const char* name, const XML_Char** attrs) {
    const std::string n = name;
    if (!skipName_.empty()) {
      if (n == skipName_) ++skipNest_;
      return;
    }
    if (inPicture_ && PictureFormat(n)) {
      picture_.pictureFormat = n;
      collecting_ = true;
      collected_.clear();
      return;
    }
    if (n == "pardef") ReadParDef(attrs);
    if (NeverText(n)) return Skip(n);
    if (n == "richtext" && Attr(attrs, "damaged")) damaged_ = true;
    if (n == "par") {
      const char* def = Attr(attrs, "def");
      const auto it = def ? pardefs_.find(def) : pardefs_.end();
      ParDef pd;
      if (it != pardefs_.end())
        pd = it->second;
      else
        pd.align = ParseAlign(Attr(attrs, "align"));
      if (pd.hidden) return Skip(n);
      BeginParagraph(pd);
    } else if (n == "sectiontitle") {
      const char* def = Attr(attrs, "pardef");
      const auto it = def ? pardefs_.find(def) : pardefs_.end();
      BeginParagraph(it != pardefs_.end() ? it->second : ParDef{});
      styles_.push_back(styles_.back());
      styles_.back().bold = true;
      sectionTitle_ = true;
    } else if (n == "run") {
      styles_.push_back(styles_.back());
    } else if (n == "font") {
      ApplyFont(attrs);
    } else if (n == "urllink") {
      const char* href = Attr(attrs, "href");
      OpenLink(href ? href : "", "", "");
    } else if (n == "doclink" || n == "viewlink" || n == "databaselink") {
      const char* description = Attr(attrs, "description");
      const char* kind = n == "doclink" ? "document" : n == "viewlink" ? "view" : "database";
      OpenLink(NotesUrl(Attr(attrs, "server"), Attr(attrs, "database"),
                        n != "databaselink" ? Attr(attrs, "view") : nullptr,
                        n == "doclink" ? Attr(attrs, "document") : nullptr),
               description ? description : "", std::string("Link to a Notes ") + kind);
    } else if (n == "break" || n == "tab") {
      RichInline in;
      in.kind = n == "break" ? RichInline::Kind::Break : RichInline::Kind::Tab;
      Add(std::move(in));
    } else if (n == "horizrule") {
      AddRule(attrs);
    } else if (n == "objectref") {
      const char* cls = Attr(attrs, "class");
      object_ = Object{true, cls && *cls ? cls : "OLE", false};
    } else if (n == "picture") {
      picture_ = RichInline{};
      picture_.kind = RichInline::Kind::Picture;
      picture_.width = Pixels(Attr(attrs, "width"));
      picture_.height = Pixels(Attr(attrs, "height"));
      inPicture_ = true;
    } else if (n == "attachmentref") {
      inAttachment_ = true;
      RichInline in;
      in.kind = RichInline::Kind::Attachment;
      const char* shown = Attr(attrs, "displayname");
      const char* file = Attr(attrs, "name");
      in.text = shown ? shown : file ? file : "";
      Add(std::move(in));
    } else if (n == "table") {
      if (tableDepth_++ == 0) {
        EndParagraph();
        doc_->blocks.emplace_back();
        doc_->blocks.back().isTable = true;
        const char* widthType = Attr(attrs, "widthtype");
        relativeTable_ = widthType && std::strncmp(widthType, "fit", 3) == 0;
        const char* borderType = Attr(attrs, "cellbordertype");
        tableBorders_ = !(borderType && !std::strcmp(borderType, "none"));
        tableBorderColor_ = 0;
        ParseColor(Attr(attrs, "cellbordercolor"), &tableBorderColor_);
        columnWidths_.clear();
        covers_.clear();
        gridColumn_ = 0;
      }
    } else if (n == "tablecolumn" && tableDepth_ == 1) {
      int width = 0;
      bool percent = false;
      const char* w = Attr(attrs, "width");
      if (w && Length(w, &width, &percent)) columnWidths_.emplace_back(width, percent);
    } else if (n == "tablerow" && tableDepth_ == 1) {
      EndParagraph();
      doc_->blocks.back().rows.emplace_back();
      gridColumn_ = 0;
    } else if (n == "tablecell" && tableDepth_ == 1) {
      EndParagraph();
      auto& rows = doc_->blocks.back().rows;
      if (rows.empty()) rows.emplace_back();
      FillCoveredColumns(rows.back(), false);
      RichCell& cell = rows.back().cells.emplace_back();
      ReadCellBorders(attrs, cell);
      cell.columnSpan = Span(Attr(attrs, "columnspan"));
      CoverColumns(cell.columnSpan, Span(Attr(attrs, "rowspan")));
    }
  }

  void End(const char* name) {
    const std::string n = name;
    if (!skipName_.empty()) {
      // Code never spans paragraphs: in markup read leniently a code element left open ends
      // with its paragraph, so the text after it is kept.
      const bool closesCode = n == "par" && skipName_ != "par";
      if (!closesCode) {
        if (n == skipName_ && --skipNest_ == 0) skipName_.clear();
        return;
      }
      skipName_.clear();
    }
    if (n == "par" || (n == "tablecell" && tableDepth_ == 1)) {
      EndParagraph();
    } else if (n == "sectiontitle") {
      sectionTitle_ = false;
      if (styles_.size() > 1) styles_.pop_back();
      EndParagraph();
    } else if (n == "run") {
      if (styles_.size() > 1) styles_.pop_back();
    } else if (n == "urllink" || n == "doclink" || n == "viewlink" || n == "databaselink") {
      CloseLink();
    } else if (inPicture_ && PictureFormat(n)) {
      if (collecting_) picture_.pictureData = DecodeBase64(collected_);
      collecting_ = false;
    } else if (n == "picture") {
      inPicture_ = false;
      FinishPicture();
    } else if (n == "attachmentref") {
      inAttachment_ = false;
    } else if (n == "objectref") {
      if (object_.open && !object_.shown) AddPlaceholder(object_.cls + " object", true);
      object_ = Object{};
    } else if (n == "table") {
      if (tableDepth_ > 0 && --tableDepth_ == 0) {
        EndParagraph();
        FinishColumns();
      }
    } else if (n == "tablerow" && tableDepth_ == 1) {
      EndParagraph();
      auto& rows = doc_->blocks.back().rows;
      if (!rows.empty()) FillCoveredColumns(rows.back(), true);
      for (Cover& cover : covers_)
        if (cover.rows > 0) --cover.rows;
    }
  }

  // A cell's columnspan or rowspan: 1 when absent or not a count.
  static int Span(const char* value) {
    constexpr int kMaxSpan = 64;
    const int n = value ? std::atoi(value) : 1;
    return std::clamp(n, 1, kMaxSpan);
  }

  // A cell spanning rows covers its grid columns in the rows below, where the markup then has
  // no cell: those rows get an empty cell as wide as it, so their other cells keep their columns.
  void CoverColumns(int columnSpan, int rowSpan) {
    const std::size_t first = static_cast<std::size_t>(gridColumn_);
    const std::size_t end = first + static_cast<std::size_t>(columnSpan);
    if (covers_.size() < end) covers_.resize(end);
    for (std::size_t c = first; c < end; ++c) covers_[c] = Cover{rowSpan, c == first ? columnSpan : 0};
    gridColumn_ += columnSpan;
  }

  // Empty cells for the covered columns from the row's current grid column on (toEnd: all the
  // covered columns left in the row, else only those before the next uncovered one).
  void FillCoveredColumns(RichRow& row, bool toEnd) {
    for (std::size_t c = static_cast<std::size_t>(gridColumn_); c < covers_.size(); ++c) {
      if (covers_[c].rows == 0) {
        if (!toEnd) return;
        continue;
      }
      if (covers_[c].span == 0) continue;  // inside a cover whose first column was filled
      RichCell& filler = row.cells.emplace_back();
      for (int& b : filler.borders) b = tableBorders_ ? 10 : 0;
      filler.borderColor = tableBorderColor_;
      filler.columnSpan = covers_[c].span;
      gridColumn_ = static_cast<int>(c) + covers_[c].span;
      c = static_cast<std::size_t>(gridColumn_) - 1;
    }
  }

  void Text(const char* s, int len) {
    if (!skipName_.empty()) return;
    if (collecting_) {
      collected_.append(s, static_cast<std::size_t>(len));
      return;
    }
    if (inPicture_) return;
    std::string_view text(s, static_cast<std::size_t>(len));
    if (!current_ && text.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    // A raw line end inside a paragraph is a line break.
    std::size_t pos = 0;
    while (pos <= text.size()) {
      const std::size_t nl = text.find('\n', pos);
      std::string piece(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
      if (!piece.empty() && piece.back() == '\r') piece.pop_back();
      if (!piece.empty()) AddText(std::move(piece));
      if (nl == std::string_view::npos) break;
      RichInline br;
      br.kind = RichInline::Kind::Break;
      Add(std::move(br));
      pos = nl + 1;
    }
  }

  void Finish() { EndParagraph(); }
  bool Damaged() const { return damaged_; }

 private:
  struct OpenedLink {
    std::string href, description, fallback;
    std::size_t addedAt;
  };
  struct Object {
    bool open = false;
    std::string cls;
    bool shown = false;
  };

  void Skip(const std::string& n) {
    skipName_ = n;
    skipNest_ = 1;
  }

  void ReadParDef(const XML_Char** attrs) {
    const char* id = Attr(attrs, "id");
    if (!id) return;
    ParDef pd;
    pd.align = ParseAlign(Attr(attrs, "align"));
    if (const char* left = Attr(attrs, "leftmargin")) Length(left, &pd.left);
    if (const char* first = Attr(attrs, "firstlineleftmargin")) Length(first, &pd.first);
    if (const char* list = Attr(attrs, "list")) pd.list = list;
    pd.hidden = HiddenFromPrint(Attr(attrs, "hide"));
    pardefs_[id] = pd;
  }

  void ApplyFont(const XML_Char** attrs) {
    RichStyle& st = styles_.back();
    if (const char* f = Attr(attrs, "name")) st.font = f;
    if (const char* size = Attr(attrs, "size")) {
      const double pt = std::strtod(size, nullptr);
      if (pt > 0 && pt < 1000) st.halfPoints = static_cast<int>(std::lround(pt * 2));
    }
    if (const char* style = Attr(attrs, "style")) {
      const std::string s = style;
      st.bold = s.find("bold") != std::string::npos;
      st.italic = s.find("italic") != std::string::npos;
      st.underline = s.find("underline") != std::string::npos;
      st.strike = s.find("strikethrough") != std::string::npos;
    }
    if (sectionTitle_) st.bold = true;  // a section's title is bold whatever its font
    std::uint32_t color = 0;
    if (ParseColor(Attr(attrs, "color"), &color)) {
      st.hasColor = true;
      st.color = color;
    }
  }

  // Cell borders: a table's cellbordertype "none" takes them away; a cell's borderwidth gives
  // them as CSS does (one to four lengths: top, right, bottom, left).
  void ReadCellBorders(const XML_Char** attrs, RichCell& cell) {
    for (int& b : cell.borders) b = tableBorders_ ? 10 : 0;
    cell.borderColor = tableBorderColor_;
    ParseColor(Attr(attrs, "bordercolor"), &cell.borderColor);
    const char* widths = Attr(attrs, "borderwidth");
    if (!widths) return;
    std::vector<int> w;
    for (std::string_view rest = widths; !rest.empty() && w.size() < 4;) {
      const std::size_t from = rest.find_first_not_of(' ');
      if (from == std::string_view::npos) break;
      rest.remove_prefix(from);
      const std::size_t to = std::min(rest.find(' '), rest.size());
      int twips = 0;
      if (!Length(rest.substr(0, to), &twips)) return;
      w.push_back(twips);
      rest.remove_prefix(to);
    }
    if (w.empty()) return;
    const int top = w[0], right = w.size() > 1 ? w[1] : top, bottom = w.size() > 2 ? w[2] : top,
              left = w.size() > 3 ? w[3] : right;
    cell.borders[0] = top;
    cell.borders[1] = right;
    cell.borders[2] = bottom;
    cell.borders[3] = left;
  }

  // Column widths in twips: fixed as given; relative ("25%", or any width of a table that
  // fits the window or margins) as shares of the text width.
  void FinishColumns() {
    RichBlock& table = doc_->blocks.back();
    if (!table.isTable || columnWidths_.empty()) return;
    constexpr int kTextWidth = 9360;
    bool anyPercent = false;
    long long total = 0;
    for (const auto& [w, percent] : columnWidths_) {
      anyPercent = anyPercent || percent;
      total += w;
    }
    for (const auto& [w, percent] : columnWidths_) {
      long long twips = w;
      if (percent)
        twips = static_cast<long long>(w) * kTextWidth / 10000;
      else if (relativeTable_ && !anyPercent && total > 0)
        twips = w * kTextWidth / total;
      table.columns.push_back(static_cast<int>(std::clamp<long long>(twips, 0, 31680)));
    }
  }

  void OpenLink(std::string href, std::string description, std::string fallback) {
    links_.push_back(OpenedLink{std::move(href), std::move(description), std::move(fallback), added_});
  }

  // Ends a link. A Notes link shows its description (or a fallback text) when it held nothing
  // of its own, then its notes:// URL; so does a URL link to a Notes target.
  void CloseLink() {
    if (links_.empty()) return;
    const OpenedLink& link = links_.back();
    const bool notes = link.href.rfind("notes:", 0) == 0;
    if (link.addedAt == added_ && !link.fallback.empty())
      AddText(link.description.empty() ? link.fallback : link.description);
    if (notes) AddText(" (" + link.href + ")");
    links_.pop_back();
  }

  void FinishPicture() {
    std::string& format = picture_.pictureFormat;
    if (!picture_.pictureData.empty() && format != "png" && format != "jpeg") {
      std::string png = PictureAsPng(format, picture_.pictureData);
      picture_.pictureData = std::move(png);
      if (!picture_.pictureData.empty()) format = "png";
    }
    if (!picture_.pictureData.empty() && (format == "png" || format == "jpeg")) {
      if (object_.open) object_.shown = true;
      Add(std::move(picture_));
      return;
    }
    // An object's preview that cannot be shown leaves the object's own placeholder; an
    // attachment's icon needs none, its name is shown.
    if (!object_.open && !inAttachment_)
      AddPlaceholder(PictureName(format), false, picture_.width, picture_.height);
  }

  // A framed box naming what is not shown; counted for the item's report.
  void AddPlaceholder(std::string what, bool object, int width = 0, int height = 0) {
    RichInline in;
    in.kind = RichInline::Kind::Picture;
    in.text = std::move(what);
    in.width = width;
    in.height = height;
    ++(object ? doc_->objectsNotShown : doc_->picturesNotShown);
    Add(std::move(in));
  }

  void AddRule(const XML_Char** attrs) {
    if (tableDepth_ > 0) return;  // a cell holds paragraphs only
    const int align = current_ ? current_->align : -1;
    EndParagraph();
    RichBlock rule;
    rule.isRule = true;
    int twips = 0;
    bool percent = false;
    if (const char* w = Attr(attrs, "width"); w && Length(w, &twips, &percent))
      rule.ruleWidth = percent ? static_cast<int>(static_cast<long long>(twips) * 9360 / 10000) : twips;
    if (const char* h = Attr(attrs, "height"); h && Length(h, &twips) && twips > 0)
      rule.ruleHeight = std::min(twips, 1440);
    ParseColor(Attr(attrs, "color"), &rule.ruleColor);
    doc_->blocks.push_back(std::move(rule));
    // Text after the rule in the same paragraph goes on in a paragraph of the same format.
    resume_ = align;
  }

  RichParagraph* Target() {
    if (tableDepth_ > 0) {
      auto& rows = doc_->blocks.back().rows;
      if (rows.empty()) rows.emplace_back();
      if (rows.back().cells.empty()) rows.back().cells.emplace_back();
      return &rows.back().cells.back().paragraphs.emplace_back();
    }
    doc_->blocks.emplace_back();
    return &doc_->blocks.back().paragraph;
  }

  void BeginParagraph(const ParDef& pd) {
    if (current_ && tableDepth_ == 0) EndParagraph();
    if (!current_) current_ = Target();
    resume_ = -1;
    current_->align = pd.align;
    const int first = pd.first >= 0 ? pd.first : pd.left;
    current_->leftIndent = std::max(0, pd.left - 1440);
    current_->firstIndent = std::max(-current_->leftIndent, first - pd.left);
    if (pd.list.empty()) {
      levels_.clear();
      return;
    }
    // Items at one indent count on; a deeper indent starts a list of its own, a shallower
    // one ends the deeper lists; any other paragraph ends them all.
    while (!levels_.empty() && levels_.back().indent > pd.left) levels_.pop_back();
    if (levels_.empty() || levels_.back().indent != pd.left)
      levels_.push_back(ListLevel{pd.left, pd.list, 0});
    ListLevel& level = levels_.back();
    if (level.list != pd.list) level = ListLevel{pd.left, pd.list, 0};
    current_->label = ListLabel(pd.list, ++level.count);
    // The label hangs in front of the text, in the margin when there is room for it.
    if (current_->firstIndent >= 0) {
      current_->leftIndent = std::max(current_->leftIndent, 360);
      current_->firstIndent = -360;
    }
  }

  void EndParagraph() { current_ = nullptr; }

  void AddText(std::string text) {
    RichInline in;
    in.text = std::move(text);
    Add(std::move(in));
  }

  void Add(RichInline in) {
    if (!current_) {
      current_ = Target();
      if (resume_ >= 0) current_->align = resume_;
      resume_ = -1;
    }
    in.style = styles_.back();
    if (!links_.empty()) in.link = links_.back().href;
    current_->inlines.push_back(std::move(in));
    ++added_;
  }

  struct ListLevel {
    int indent;
    std::string list;
    int count;
  };

  RichDocument* doc_;
  RichParagraph* current_ = nullptr;
  std::vector<RichStyle> styles_;
  std::vector<OpenedLink> links_;
  std::map<std::string, ParDef> pardefs_;
  std::vector<ListLevel> levels_;
  std::string skipName_;  // the element whose content is being left out
  int skipNest_ = 0;
  std::size_t added_ = 0;  // inlines added so far
  int resume_ = -1;        // the alignment for text after a rule, -1 when none
  int tableDepth_ = 0;
  bool relativeTable_ = false, tableBorders_ = true;
  // Per grid column: the rows, this one included, that a cell above still covers, and on the
  // cover's first column its width in columns.
  struct Cover {
    int rows = 0, span = 0;
  };
  std::vector<Cover> covers_;
  int gridColumn_ = 0;  // the grid column of the row's next cell
  std::uint32_t tableBorderColor_ = 0;
  std::vector<std::pair<int, bool>> columnWidths_;  // twips, or hundredths of a percent
  bool inPicture_ = false, collecting_ = false, damaged_ = false, inAttachment_ = false,
       sectionTitle_ = false;
  Object object_;
  RichInline picture_;
  std::string collected_;
};

void AssignOffsets(RichParagraph& p, std::string& plain, bool& first) {
  if (!first) plain += "\r\n";
  first = false;
  p.start = plain.size();
  if (!p.label.empty()) plain += p.label + " ";
  for (RichInline& in : p.inlines) {
    in.offset = plain.size();
    if (in.kind == RichInline::Kind::Text)
      plain += in.text;
    else if (in.kind == RichInline::Kind::Break)
      plain += "\r\n";
    else if (in.kind == RichInline::Kind::Tab)
      plain += "\t";
  }
  p.end = plain.size();
}

// Runs expat over markup into builder. Returns how far the markup was read (the end of the last
// piece handed to builder) when it stops being well-formed, or npos when all of it is. A
// document type declaration stops the parser: stored rich text never has one, and refusing it
// rules out entity tricks.
std::size_t ParseInto(std::string_view markup, Builder& builder) {
  struct Reading {
    XML_Parser parser;
    Builder& builder;
    std::size_t consumed = 0;
    void Handled() {
      const XML_Index at = XML_GetCurrentByteIndex(parser);
      if (at >= 0)
        consumed = static_cast<std::size_t>(at) + static_cast<std::size_t>(XML_GetCurrentByteCount(parser));
    }
  };
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (!parser) return 0;
  Reading reading{parser, builder};
  XML_SetUserData(parser, &reading);
  XML_SetStartDoctypeDeclHandler(parser, [](void* r, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    XML_StopParser(static_cast<Reading*>(r)->parser, XML_FALSE);
  });
  XML_SetElementHandler(
      parser,
      [](void* r, const XML_Char* n, const XML_Char** a) {
        static_cast<Reading*>(r)->builder.Start(n, a);
        static_cast<Reading*>(r)->Handled();
      },
      [](void* r, const XML_Char* n) {
        static_cast<Reading*>(r)->builder.End(n);
        static_cast<Reading*>(r)->Handled();
      });
  XML_SetCharacterDataHandler(parser, [](void* r, const XML_Char* s, int len) {
    static_cast<Reading*>(r)->builder.Text(s, len);
    static_cast<Reading*>(r)->Handled();
  });
  std::size_t stop = std::string_view::npos;
  if (markup.size() >= static_cast<std::size_t>(INT32_MAX)) {
    stop = 0;
  } else if (XML_Parse(parser, markup.data(), static_cast<int>(markup.size()), XML_TRUE) != XML_STATUS_OK) {
    stop = std::min(reading.consumed, markup.size());
  }
  XML_ParserFree(parser);
  return stop;
}

// The markup with what XML cannot hold taken out: invalid UTF-8 becomes U+FFFD, as do
// U+FFFE and U+FFFF; NUL and the other control characters but tab and line ends are dropped;
// a document type declaration (with its internal subset) is removed whole.
std::string Cleaned(std::string_view markup) {
  std::u16string text = ostrel::Utf8ToUtf16(markup);
  std::erase_if(text, [](char16_t c) { return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
  for (char16_t& c : text) {
    if (c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
  }
  std::string out = ostrel::Utf16ToUtf8(text);
  // Only a declaration before the first element is one; later it is text of a damaged body.
  const std::size_t doctype = out.find("<!DOCTYPE");
  std::size_t element = out.find('<');
  while (element != std::string::npos && element + 1 < out.size() &&
         !std::isalpha(static_cast<unsigned char>(out[element + 1])))
    element = out.find('<', element + 1);
  if (doctype != std::string::npos && doctype < element) {
    int brackets = 0;
    std::size_t end = doctype;
    for (; end < out.size(); ++end) {
      if (out[end] == '[')
        ++brackets;
      else if (out[end] == ']')
        --brackets;
      else if (out[end] == '>' && brackets <= 0)
        break;
    }
    out.erase(doctype, end < out.size() ? end + 1 - doctype : std::string::npos);
  }
  return out;
}

// The five predefined entities and character references; anything else stays as it is.
std::string DecodeEntities(std::string_view text) {
  static const std::pair<std::string_view, char> kNamed[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out.push_back(text[i++]);
      continue;
    }
    bool done = false;
    for (const auto& [name, c] : kNamed) {
      if (text.substr(i, name.size()) == name) {
        out.push_back(c);
        i += name.size();
        done = true;
        break;
      }
    }
    // A character reference is short: the search for its end never runs far.
    const std::size_t semi = text.substr(i, 12).find(';');
    if (!done && text.substr(i, 2) == "&#" && semi != std::string_view::npos) {
      const bool hex = text.substr(i, 3) == "&#x";
      const std::string digits(text.substr(i + (hex ? 3 : 2), semi - (hex ? 3 : 2)));
      char* end = nullptr;
      const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      if (!digits.empty() && *end == '\0' && cp > 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
        ostrel::AppendUtf8(out, static_cast<char32_t>(cp));
        i += semi + 1;
        done = true;
      }
    }
    if (!done) out.push_back(text[i++]);
  }
  return out;
}

bool StartsTag(std::string_view markup, std::size_t at) {
  if (at + 1 >= markup.size()) return false;
  const char c = markup[at + 1];
  return std::isalpha(static_cast<unsigned char>(c)) || c == '/' || c == '!' || c == '?';
}

void AddText(std::string_view text, Builder& builder) {
  const std::string decoded = DecodeEntities(text);
  builder.Text(decoded.data(), static_cast<int>(decoded.size()));
}

// Reads the tag at markup[at] (see ReadLeniently); returns the position after it.
std::size_t ReadTag(std::string_view markup, std::size_t at, Builder& builder) {
  static const XML_Char* kNoAttributes[] = {nullptr};
  const auto after = [&](std::string_view end_mark, std::size_t from) {
    const std::size_t end = markup.find(end_mark, from);
    return end == std::string_view::npos ? markup.size() : end + end_mark.size();
  };
  if (markup.substr(at, 4) == "<!--") return after("-->", at + 4);
  if (markup.substr(at, 9) == "<![CDATA[") {
    const std::size_t end = after("]]>", at + 9);
    const std::string_view text = markup.substr(at + 9, end - at - 9);
    const std::string_view body = text.ends_with("]]>") ? text.substr(0, text.size() - 3) : text;
    builder.Text(body.data(), static_cast<int>(body.size()));
    return end;
  }
  if (markup[at + 1] == '!' || markup[at + 1] == '?') return after(">", at);
  const bool closing = markup[at + 1] == '/';
  const std::size_t name_start = at + (closing ? 2 : 1);
  std::size_t name_end = name_start;
  while (name_end < markup.size() && (std::isalnum(static_cast<unsigned char>(markup[name_end])) ||
                                      std::strchr("_-:.", markup[name_end]) != nullptr))
    ++name_end;
  const std::string name(markup.substr(name_start, name_end - name_start));
  const std::size_t end = after(">", name_end);
  if (name.empty()) return end;
  if (closing) {
    builder.End(name.c_str());
  } else {
    builder.Start(name.c_str(), kNoAttributes);
    if (end >= 2 && markup.substr(end - 2, 2) == "/>") builder.End(name.c_str());
  }
  return end;
}

// Reads markup that is not well-formed as far as it goes: element names open and close
// paragraphs, runs, tables and the rest as usual (their attributes are not read), the text
// between the tags is kept with its entities decoded, comments and declarations are skipped,
// and a "<" that starts no tag is text.
void ReadLeniently(std::string_view markup, Builder& builder) {
  std::size_t i = 0;
  while (i < markup.size()) {
    std::size_t tag = markup.find('<', i);
    while (tag != std::string_view::npos && !StartsTag(markup, tag)) tag = markup.find('<', tag + 1);
    const std::size_t text_end = tag == std::string_view::npos ? markup.size() : tag;
    if (text_end > i) AddText(markup.substr(i, text_end - i), builder);
    if (tag == std::string_view::npos) break;
    i = ReadTag(markup, tag, builder);
  }
}

void AssignAllOffsets(RichDocument* doc) {
  bool first = true;
  for (RichBlock& b : doc->blocks) {
    if (b.isRule) {
      b.paragraph.start = b.paragraph.end = doc->plain.size();
      continue;
    }
    if (!b.isTable) {
      AssignOffsets(b.paragraph, doc->plain, first);
      continue;
    }
    for (RichRow& r : b.rows)
      for (RichCell& c : r.cells)
        for (RichParagraph& p : c.paragraphs) AssignOffsets(p, doc->plain, first);
  }
}

}  // namespace

bool ParseRichText(std::string_view dxl, RichDocument* doc) {
  *doc = RichDocument{};
  {
    Builder builder(doc);
    if (ParseInto(dxl, builder) == std::string_view::npos) {
      builder.Finish();
      AssignAllOffsets(doc);
      // Markup that an import found damaged is read whole, then reported as damaged.
      doc->damaged = builder.Damaged();
      return !doc->damaged;
    }
  }
  // Not well-formed: what expat reads of the cleaned markup, then the rest as far as it goes.
  *doc = RichDocument{};
  doc->damaged = true;
  const std::string cleaned = Cleaned(dxl);
  Builder builder(doc);
  const std::size_t stop = ParseInto(cleaned, builder);
  if (stop != std::string_view::npos) ReadLeniently(std::string_view(cleaned).substr(stop), builder);
  builder.Finish();
  AssignAllOffsets(doc);
  return false;
}

}  // namespace lnapi
