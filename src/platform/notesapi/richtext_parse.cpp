// DXL rich-text markup to the document model, with expat; markup that is not well-formed is
// read leniently.
#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/notesapi/base64.h"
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
      if (at >= 0) consumed = static_cast<std::size_t>(at) + static_cast<std::size_t>(XML_GetCurrentByteCount(parser));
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
      if (out[end] == '[') ++brackets;
      else if (out[end] == ']') --brackets;
      else if (out[end] == '>' && brackets <= 0) break;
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
