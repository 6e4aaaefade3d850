// The two RTF exports of a rich-text item. A line end is written only after a space, a
// group's end or picture data, never right after a control word, so a reader that drops the
// line ends gets the same document.
#include <map>
#include <string>

#include "platform/notesapi/richtext_model.h"
#include "platform/os/text.h"

namespace lnapi {

namespace {

std::string MapFont(const std::string& dxl) {
  if (dxl.empty() || dxl == "Default Sans Serif") return "Arial";
  if (dxl == "Default Serif") return "Times New Roman";
  if (dxl == "Default Monospace") return "Courier New";
  return dxl;
}

// Text to 7-bit RTF: ASCII as is (with \ { } escaped), Windows-1252 characters as \'hh,
// everything else as \uN? (signed 16-bit units; a character beyond the BMP as two).
void AppendText(std::string& out, std::string_view utf8) {
  const std::u16string wide = ostrel::Utf8ToUtf16(utf8);
  for (char16_t c : wide) {
    if (c == '\\' || c == '{' || c == '}') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c < 0x20 || c == 0x7F) {
      out.push_back(' ');
    } else {
      const std::string ansi = ostrel::WideToAnsi(std::u16string(1, c));
      if (ansi != "?" && ansi.size() == 1) {
        static const char* hex = "0123456789abcdef";
        const unsigned char b = static_cast<unsigned char>(ansi[0]);
        out += "\\'";
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
      } else {
        out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
      }
    }
  }
}

class Writer {
 public:
  Writer(const RichDocument& doc, std::size_t start, std::size_t end, bool full)
      : doc_(doc), start_(start), end_(end), full_(full) {
    fonts_["Arial"] = 0;
    if (full_) CollectStyles();
  }

  std::string Run() {
    std::string body;
    for (const RichBlock& b : doc_.blocks) {
      if (!b.isTable) {
        if (Overlaps(b.paragraph)) Paragraph(body, b.paragraph, false);
      } else if (TableOverlaps(b)) {
        full_ ? Table(body, b) : FlatTable(body, b);
      }
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1 \n{\\fonttbl";
    std::vector<std::string> names(fonts_.size());
    for (const auto& [name, index] : fonts_) names[index] = name;
    for (std::size_t i = 0; i < names.size(); ++i) {
      out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
      AppendText(out, names[i]);
      out += ";}";
    }
    out += "}\n";
    if (full_) {
      out += "{\\colortbl;";
      for (std::uint32_t c : colors_)
        out += "\\red" + std::to_string((c >> 16) & 255) + "\\green" + std::to_string((c >> 8) & 255) +
               "\\blue" + std::to_string(c & 255) + ";";
      out += "}\n";
    }
    out += "\\viewkind4\\pard\\plain\\f0\\fs20 \n";
    out += body;
    out += "}\n";
    return out;
  }

 private:
  bool Overlaps(const RichParagraph& p) const {
    if (p.start == p.end) return p.start >= start_ && p.start <= end_;
    return p.start < end_ && p.end > start_;
  }

  bool TableOverlaps(const RichBlock& b) const {
    for (const RichRow& r : b.rows)
      for (const RichCell& c : r.cells)
        for (const RichParagraph& p : c.paragraphs)
          if (Overlaps(p)) return true;
    return false;
  }

  void CollectStyles() {
    for (const RichBlock& b : doc_.blocks) {
      auto visit = [this](const RichParagraph& p) {
        for (const RichInline& in : p.inlines) {
          FontIndex(in.style);
          ColorIndex(in);
        }
      };
      if (!b.isTable) visit(b.paragraph);
      for (const RichRow& r : b.rows)
        for (const RichCell& c : r.cells)
          for (const RichParagraph& p : c.paragraphs) visit(p);
    }
  }

  int FontIndex(const RichStyle& st) {
    const std::string name = MapFont(st.font);
    const auto it = fonts_.find(name);
    if (it != fonts_.end()) return it->second;
    const int index = static_cast<int>(fonts_.size());
    fonts_[name] = index;
    return index;
  }

  int ColorIndex(const RichInline& in) {
    if (!in.link.empty() && !in.style.hasColor) return ColorOf(0x0000FF);
    return in.style.hasColor ? ColorOf(in.style.color) : 0;
  }

  int ColorOf(std::uint32_t c) {
    for (std::size_t i = 0; i < colors_.size(); ++i)
      if (colors_[i] == c) return static_cast<int>(i) + 1;
    colors_.push_back(c);
    return static_cast<int>(colors_.size());
  }

  std::string Format(const RichInline& in) {
    const RichStyle& st = in.style;
    std::string f = "\\plain";
    if (full_) f += "\\f" + std::to_string(FontIndex(st));
    f += "\\fs" + std::to_string(st.halfPoints > 0 ? st.halfPoints : 20);
    if (st.bold) f += "\\b";
    if (st.italic) f += "\\i";
    if (st.underline || (full_ && !in.link.empty())) f += "\\ul";
    if (st.strike) f += "\\strike";
    if (full_) {
      const int color = ColorIndex(in);
      if (color) f += "\\cf" + std::to_string(color);
    }
    return f + " ";
  }

  void Inline(std::string& out, const RichInline& in) {
    switch (in.kind) {
      case RichInline::Kind::Text: {
        const std::size_t from = std::max(start_, in.offset);
        const std::size_t to = std::min(end_, in.offset + in.text.size());
        if (from >= to) return;
        out += "{" + Format(in);
        AppendText(out, std::string_view(in.text).substr(from - in.offset, to - from));
        out += "}";
        return;
      }
      case RichInline::Kind::Break:
        if (in.offset >= start_ && in.offset < end_) out += "\\line ";
        return;
      case RichInline::Kind::Tab:
        if (in.offset >= start_ && in.offset < end_) out += "\\tab ";
        return;
      case RichInline::Kind::Picture:
        if (full_ && in.offset >= start_ && in.offset <= end_) Picture(out, in);
        return;
      case RichInline::Kind::Attachment:
        if (full_ && in.offset >= start_ && in.offset <= end_) {
          out += "{\\plain\\f0\\fs20\\i [";
          AppendText(out, in.text);
          out += "]}";
        }
        return;
    }
  }

  void Picture(std::string& out, const RichInline& in) {
    // RTF readers know PNG and JPEG; a GIF picture has no RTF form and is left out.
    if (in.pictureData.empty() || (in.pictureFormat != "png" && in.pictureFormat != "jpeg")) return;
    const int w = in.width > 0 ? in.width : 32, h = in.height > 0 ? in.height : 32;
    out += "{\\pict\\" + std::string(in.pictureFormat == "png" ? "pngblip" : "jpegblip") +
           "\\picw" + std::to_string(w) + "\\pich" + std::to_string(h) + "\\picwgoal" +
           std::to_string(w * 15) + "\\pichgoal" + std::to_string(h * 15) + " \n";
    static const char* hex = "0123456789abcdef";
    std::size_t col = 0;
    for (unsigned char b : in.pictureData) {
      out.push_back(hex[b >> 4]);
      out.push_back(hex[b & 15]);
      if (++col % 64 == 0) out.push_back('\n');
    }
    out += "}";
  }

  // The inlines of one paragraph, links as HYPERLINK fields in the filter export.
  void Inlines(std::string& out, const RichParagraph& p) {
    std::size_t i = 0;
    while (i < p.inlines.size()) {
      const std::string& link = p.inlines[i].link;
      if (!full_ || link.empty()) {
        Inline(out, p.inlines[i++]);
        continue;
      }
      std::string result;
      while (i < p.inlines.size() && p.inlines[i].link == link) Inline(result, p.inlines[i++]);
      if (result.empty()) continue;
      out += "{\\field{\\*\\fldinst{HYPERLINK \"";
      AppendText(out, link);
      out += "\"}}{\\fldrslt{" + result + "}}}";
    }
  }

  void Paragraph(std::string& out, const RichParagraph& p, bool inTable) {
    out += "\\pard";
    if (inTable) out += "\\intbl";
    if (full_) {
      static const char* kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
      out += kAlign[p.align & 3];
    }
    out += " ";
    Inlines(out, p);
    if (!inTable) out += "\\par \n";
  }

  void Table(std::string& out, const RichBlock& b) {
    for (const RichRow& r : b.rows) {
      if (r.cells.empty()) continue;
      out += "\\trowd\\trgaph108\\trleft0";
      const int width = 9360 / static_cast<int>(r.cells.size());
      for (std::size_t c = 0; c < r.cells.size(); ++c)
        out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
               "\\clbrdrr\\brdrs\\brdrw10\\cellx" + std::to_string(width * static_cast<int>(c + 1));
      out += " \n";
      for (const RichCell& cell : r.cells) {
        bool first = true;
        for (const RichParagraph& p : cell.paragraphs) {
          if (!first) out += "\\par ";
          first = false;
          if (Overlaps(p)) Paragraph(out, p, true);
        }
        if (cell.paragraphs.empty()) out += "\\pard\\intbl ";
        out += "\\cell \n";
      }
      out += "\\row \n";
    }
    out += "\\pard \n";
  }

  // The API's own export has no tables: a row becomes one paragraph, cells split by tabs.
  void FlatTable(std::string& out, const RichBlock& b) {
    for (const RichRow& r : b.rows) {
      out += "\\pard ";
      bool firstCell = true;
      for (const RichCell& cell : r.cells) {
        if (!firstCell) out += "\\tab ";
        firstCell = false;
        bool first = true;
        for (const RichParagraph& p : cell.paragraphs) {
          if (!first) out += "\\line ";
          first = false;
          if (Overlaps(p)) Inlines(out, p);
        }
      }
      out += "\\par \n";
    }
  }

  const RichDocument& doc_;
  std::size_t start_, end_;
  bool full_;
  std::map<std::string, int> fonts_;
  std::vector<std::uint32_t> colors_;
};

}  // namespace

std::string ExportRtf(const RichDocument& doc, std::size_t start, std::size_t end, bool full) {
  return Writer(doc, start, end, full).Run();
}

}  // namespace lnapi
