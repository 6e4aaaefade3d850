// DXL rich-text markup to the document model, with expat.
#include <expat.h>

#include <cstring>
#include <map>

#include "platform/notesapi/base64.h"
#include "platform/notesapi/richtext_model.h"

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

class Builder {
 public:
  explicit Builder(RichDocument* doc) : doc_(doc) { styles_.emplace_back(); }

  void Start(const char* name, const XML_Char** attrs) {
    const std::string n = name;
    if (n == "richtext" && Attr(attrs, "damaged")) damaged_ = true;
    if (n == "pardef") {
      if (const char* id = Attr(attrs, "id")) aligns_[id] = ParseAlign(Attr(attrs, "align"));
    } else if (n == "par") {
      const char* def = Attr(attrs, "def");
      const auto it = def ? aligns_.find(def) : aligns_.end();
      BeginParagraph(it != aligns_.end() ? it->second : ParseAlign(Attr(attrs, "align")));
    } else if (n == "run") {
      styles_.push_back(styles_.back());
    } else if (n == "font") {
      ApplyFont(attrs);
    } else if (n == "urllink") {
      const char* href = Attr(attrs, "href");
      links_.push_back(href ? href : "");
    } else if (n == "break" || n == "tab") {
      RichInline in;
      in.kind = n == "break" ? RichInline::Kind::Break : RichInline::Kind::Tab;
      Add(std::move(in));
    } else if (n == "picture") {
      picture_ = RichInline{};
      picture_.kind = RichInline::Kind::Picture;
      picture_.width = Pixels(Attr(attrs, "width"));
      picture_.height = Pixels(Attr(attrs, "height"));
      inPicture_ = true;
    } else if (inPicture_ && (n == "png" || n == "jpeg" || n == "gif")) {
      picture_.pictureFormat = n;
      collecting_ = true;
      collected_.clear();
    } else if (n == "attachmentref") {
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
      }
    } else if (n == "tablerow" && tableDepth_ == 1) {
      EndParagraph();
      doc_->blocks.back().rows.emplace_back();
    } else if (n == "tablecell" && tableDepth_ == 1) {
      EndParagraph();
      auto& rows = doc_->blocks.back().rows;
      if (rows.empty()) rows.emplace_back();
      rows.back().cells.emplace_back();
    }
  }

  void End(const char* name) {
    const std::string n = name;
    if (n == "par") {
      EndParagraph();
    } else if (n == "run") {
      if (styles_.size() > 1) styles_.pop_back();
    } else if (n == "urllink") {
      if (!links_.empty()) links_.pop_back();
    } else if (inPicture_ && (n == "png" || n == "jpeg" || n == "gif")) {
      picture_.pictureData = DecodeBase64(collected_);
      collecting_ = false;
    } else if (n == "picture") {
      inPicture_ = false;
      Add(std::move(picture_));
    } else if (n == "table") {
      if (tableDepth_ > 0 && --tableDepth_ == 0) EndParagraph();
    } else if (n == "tablecell" && tableDepth_ == 1) {
      EndParagraph();
    }
  }

  void Text(const char* s, int len) {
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
      if (!piece.empty()) {
        RichInline in;
        in.text = std::move(piece);
        Add(std::move(in));
      }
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
  void ApplyFont(const XML_Char** attrs) {
    RichStyle& st = styles_.back();
    if (const char* f = Attr(attrs, "name")) st.font = f;
    if (const char* size = Attr(attrs, "size")) {
      const double pt = std::strtod(size, nullptr);
      if (pt > 0 && pt < 1000) st.halfPoints = static_cast<int>(pt * 2 + 0.5);
    }
    if (const char* style = Attr(attrs, "style")) {
      const std::string s = style;
      st.bold = s.find("bold") != std::string::npos;
      st.italic = s.find("italic") != std::string::npos;
      st.underline = s.find("underline") != std::string::npos;
      st.strike = s.find("strikethrough") != std::string::npos;
    }
    std::uint32_t color = 0;
    if (ParseColor(Attr(attrs, "color"), &color)) {
      st.hasColor = true;
      st.color = color;
    }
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

  void BeginParagraph(int align) {
    if (current_ && tableDepth_ == 0) EndParagraph();
    if (!current_) current_ = Target();
    current_->align = align;
  }

  void EndParagraph() { current_ = nullptr; }

  void Add(RichInline in) {
    if (!current_) current_ = Target();
    in.style = styles_.back();
    if (!links_.empty()) in.link = links_.back();
    current_->inlines.push_back(std::move(in));
  }

  RichDocument* doc_;
  RichParagraph* current_ = nullptr;
  std::vector<RichStyle> styles_;
  std::vector<std::string> links_;
  std::map<std::string, int> aligns_;
  int tableDepth_ = 0;
  bool inPicture_ = false, collecting_ = false, damaged_ = false;
  RichInline picture_;
  std::string collected_;
};

void AssignOffsets(RichParagraph& p, std::string& plain, bool& first) {
  if (!first) plain += "\r\n";
  first = false;
  p.start = plain.size();
  for (RichInline& in : p.inlines) {
    in.offset = plain.size();
    if (in.kind == RichInline::Kind::Text) plain += in.text;
    else if (in.kind == RichInline::Kind::Break) plain += "\r\n";
    else if (in.kind == RichInline::Kind::Tab) plain += "\t";
  }
  p.end = plain.size();
}

}  // namespace

bool ParseRichText(std::string_view dxl, RichDocument* doc) {
  *doc = RichDocument{};
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (!parser) return false;
  Builder builder(doc);
  // Stored rich text never has a document type: refusing it rules out entity tricks.
  XML_SetStartDoctypeDeclHandler(parser, [](void* p, const XML_Char*, const XML_Char*,
                                            const XML_Char*, int) {
    XML_StopParser(static_cast<XML_Parser>(p), XML_FALSE);
  });
  XML_UseParserAsHandlerArg(parser);
  XML_SetUserData(parser, &builder);
  XML_SetElementHandler(
      parser,
      [](void* p, const XML_Char* n, const XML_Char** a) {
        static_cast<Builder*>(XML_GetUserData(static_cast<XML_Parser>(p)))->Start(n, a);
      },
      [](void* p, const XML_Char* n) {
        static_cast<Builder*>(XML_GetUserData(static_cast<XML_Parser>(p)))->End(n);
      });
  XML_SetCharacterDataHandler(parser, [](void* p, const XML_Char* s, int len) {
    static_cast<Builder*>(XML_GetUserData(static_cast<XML_Parser>(p)))->Text(s, len);
  });
  const bool ok = dxl.size() < static_cast<std::size_t>(INT32_MAX) &&
                  XML_Parse(parser, dxl.data(), static_cast<int>(dxl.size()), XML_TRUE) ==
                      XML_STATUS_OK;
  XML_ParserFree(parser);
  if (!ok) return false;
  builder.Finish();
  bool first = true;
  for (RichBlock& b : doc->blocks) {
    if (!b.isTable) {
      AssignOffsets(b.paragraph, doc->plain, first);
      continue;
    }
    for (RichRow& r : b.rows)
      for (RichCell& c : r.cells)
        for (RichParagraph& p : c.paragraphs) AssignOffsets(p, doc->plain, first);
  }
  // Markup that an import found damaged is read whole, then reported as damaged.
  return !builder.Damaged();
}

}  // namespace lnapi
