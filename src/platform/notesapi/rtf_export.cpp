// The two RTF exports of a rich-text item. A line end is written only after a space, a
// group's end or picture data, never right after a control word, so a reader that drops the
// line ends gets the same document.
#include <map>
#include <string>

#include "platform/notesapi/richtext_model.h"
#include "platform/os/text.h"

namespace lnapi {

namespace {

// Maps the generic sans-serif, serif and monospace names, and an empty name, to concrete font
// names. Any other name passes through unchanged, so "Verdana" stays "Verdana".
std::string MapFont(const std::string& dxl) {
  if (dxl.empty() || dxl == "Default Sans Serif") return "Arial";
  if (dxl == "Default Serif") return "Times New Roman";
  if (dxl == "Default Monospace") return "Courier New";
  return dxl;
}

// Text to 7-bit RTF: ASCII as is (with \ { } escaped), Windows-1252 characters as \'hh,
// everything else as \uN? (signed 16-bit units; a character beyond the BMP as two).
void AppendText(std::string& out, std::string_view utf8) {
  // The text is converted to UTF-16 once, and the loop then decides each 16-bit unit on its own.
  const std::u16string wide = ostrel::Utf8ToUtf16(utf8);
  for (char16_t c : wide) {
    // Backslash and braces are RTF syntax, so each is prefixed with a backslash: "{" is written as
    // "\{".
    if (c == '\\' || c == '{' || c == '}') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c < 0x20 || c == 0x7F) {
      // Other control characters, CR and LF among them, become a space. A line end in the text
      // therefore never reaches the output; line breaks come only from Break inlines.
      out.push_back(' ');
    } else {
      const std::string ansi = ostrel::WideToAnsi(std::u16string(1, c));
      if (ansi != "?" && ansi.size() == 1) {
        static const char* hex = "0123456789abcdef";
        // The byte is written as \' and two lowercase hex digits, high nibble first.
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

// The width of the text between the page margins, in twips.
constexpr int kTextWidth = 9360;

// Builds one export in one pass: the body is written first, then the font and colour tables are
// put in front of it. The tables come last because writing the body can still add fonts and
// colours. In the full export the constructor collects every font and colour of the whole document
// before the body is written, so the indexes do not depend on the selected range.
class Writer {
 public:
  // start and end bound a range of the model's text offsets. full selects the filter export with
  // fonts, colours, rules, real tables, pictures and link fields; otherwise the API's plainer
  // export is made.
  Writer(const RichDocument& doc, std::size_t start, std::size_t end, bool full)
      : doc_(doc), start_(start), end_(end), full_(full) {
    // Arial is pinned to index 0, so \deff0 and the \f0 in the body prologue name it. MapFont
    // sends empty and default sans-serif names to Arial, so those runs reuse index 0.
    fonts_["Arial"] = 0;
    if (full_) CollectStyles();
  }

  std::string Run() {
    std::string body;
    // Blocks are tested against the range in three ways. Rules are written only in the full
    // export, plain paragraphs by their own span, and tables when any cell paragraph overlaps.
    for (const RichBlock& b : doc_.blocks) {
      if (b.isRule) {
        if (full_ && Overlaps(b.paragraph)) Rule(body, b);
      } else if (!b.isTable) {
        if (Overlaps(b.paragraph)) Paragraph(body, b.paragraph, false);
      } else if (TableOverlaps(b)) {
        full_ ? Table(body, b) : FlatTable(body, b);
      }
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1 \n{\\fonttbl";
    // fonts_ maps name to index, so inverting it into a vector orders the table by index. For
    // example, {Arial:0, Courier New:1} yields \f0 Arial, then \f1 Courier New.
    std::vector<std::string> names(fonts_.size());
    for (const auto& [name, index] : fonts_) names[index] = name;
    for (std::size_t i = 0; i < names.size(); ++i) {
      out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
      AppendText(out, names[i]);
      out += ";}";
    }
    out += "}\n";
    if (full_) {
      // The leading ";" makes an empty entry 0, the automatic colour. This is why ColorOf counts
      // positions from 1 and why 0 means "no \cf".
      out += "{\\colortbl;";
      for (std::uint32_t c : colors_)
        out += "\\red" + std::to_string((c >> 16) & 255) + "\\green" + std::to_string((c >> 8) & 255) +
               "\\blue" + std::to_string(c & 255) + ";";
      out += "}\n";
    }
    // \plain\f0\fs20 sets the defaults that every run's \plain returns to: Arial at 10 pt.
    out += "\\viewkind4\\pard\\plain\\f0\\fs20 \n";
    out += body;
    out += "}\n";
    return out;
  }

 private:
  // An empty paragraph counts when its position lies in the closed range, so an empty line at
  // either end of the selection is kept. Other paragraphs need their half-open span to intersect
  // the range: [10,20) does not meet the range [20,30).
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

  // Walks every block whatever the range, so font and colour indexes are the same for any
  // selection.
  void CollectStyles() {
    for (const RichBlock& b : doc_.blocks) {
      auto visit = [this](const RichParagraph& p) {
        for (const RichInline& in : p.inlines) {
          FontIndex(in.style);
          ColorIndex(in);
        }
      };
      if (b.isRule)
        ColorOf(b.ruleColor);
      else if (!b.isTable)
        visit(b.paragraph);
      // Rows are walked for every block kind. A cell border colour is registered only when it is
      // non-zero, matching Border, which writes no \brdrcf for 0.
      for (const RichRow& r : b.rows)
        for (const RichCell& c : r.cells) {
          if (c.borderColor) ColorOf(c.borderColor);
          for (const RichParagraph& p : c.paragraphs) visit(p);
        }
    }
  }

  // Returns the existing index or appends the next one. Indexes are given in first-seen order and
  // leave no gaps, which Run relies on when it sizes the name vector by fonts_.size().
  int FontIndex(const RichStyle& st) {
    const std::string name = MapFont(st.font);
    const auto it = fonts_.find(name);
    if (it != fonts_.end()) return it->second;
    const int index = static_cast<int>(fonts_.size());
    fonts_[name] = index;
    return index;
  }

  int ColorIndex(const RichInline& in) {
    // A link without its own colour is shown blue. An explicit colour wins over the link colour,
    // and 0 means no colour at all.
    if (!in.link.empty() && !in.style.hasColor) return ColorOf(0x0000FF);
    return in.style.hasColor ? ColorOf(in.style.color) : 0;
  }

  // The linear search keeps the table free of duplicates. The returned index counts from 1 because
  // entry 0 is the automatic colour, so the first colour seen gets 1.
  int ColorOf(std::uint32_t c) {
    for (std::size_t i = 0; i < colors_.size(); ++i)
      if (colors_[i] == c) return static_cast<int>(i) + 1;
    colors_.push_back(c);
    return static_cast<int>(colors_.size());
  }

  std::string Format(const RichInline& in) {
    const RichStyle& st = in.style;
    // Every run starts with \plain, so bold, size and other settings never leak from the run
    // before it.
    std::string f = "\\plain";
    // Only the full export writes \f. The plain export's table holds Arial alone, and \plain
    // already returns to \f0.
    if (full_) f += "\\f" + std::to_string(FontIndex(st));
    // The size is in half-points; when the model gives none, 20 (10 pt) is used.
    f += "\\fs" + std::to_string(st.halfPoints > 0 ? st.halfPoints : 20);
    if (st.bold) f += "\\b";
    if (st.italic) f += "\\i";
    // Links are underlined only in the full export, the only one where they also become fields.
    if (st.underline || (full_ && !in.link.empty())) f += "\\ul";
    if (st.strike) f += "\\strike";
    if (full_) {
      const int color = ColorIndex(in);
      if (color) f += "\\cf" + std::to_string(color);
    }
    // The trailing space ends the last control word, so text that follows is not read as part of
    // it.
    return f + " ";
  }

  void Inline(std::string& out, const RichInline& in) {
    switch (in.kind) {
      case RichInline::Kind::Text: {
        // Clips the run to the range. For "Hello" at offset 5 (span 5 to 10) and the range [7,20),
        // from is 7 and to is 10, which writes "llo".
        const std::size_t from = std::max(start_, in.offset);
        const std::size_t to = std::min(end_, in.offset + in.text.size());
        if (from >= to) return;
        out += "{" + Format(in);
        AppendText(out, std::string_view(in.text).substr(from - in.offset, to - from));
        out += "}";
        return;
      }
      case RichInline::Kind::Break:
        // Breaks and tabs use a half-open test, so one exactly at end is left out. Pictures and
        // attachments below use a closed test and are kept at end.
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
          // An attachment is written as its name in brackets, in italic in the default font.
          out += "{\\plain\\f0\\fs20\\i [";
          AppendText(out, in.text);
          out += "]}";
        }
        return;
    }
  }

  // A picture as PNG or JPEG data (the model holds other formats converted to PNG); one that
  // cannot be shown as a picture without data whose description names what it is, which
  // readers draw as a framed box.
  void Picture(std::string& out, const RichInline& in) {
    const bool shown = !in.pictureData.empty() && (in.pictureFormat == "png" || in.pictureFormat == "jpeg");
    // A picture with neither data to show nor a description is dropped.
    if (!shown && in.text.empty()) return;
    int w = in.width, h = in.height;
    // Only a shown picture without a size asks the PNG header. The fallbacks are 32 x 32 for
    // picture data and 160 x 40 for the description box.
    if (shown && (w <= 0 || h <= 0)) NaturalSize(in, &w, &h);
    if (w <= 0 || h <= 0) {
      w = shown ? 32 : 160;
      h = shown ? 32 : 40;
    }
    out += "{\\pict";
    if (shown) out += in.pictureFormat == "png" ? "\\pngblip" : "\\jpegblip";
    // \picw and \pich take the pixel size, and the goals are twips at 15 per pixel: 100 pixels
    // give \picwgoal1500.
    out += "\\picw" + std::to_string(w) + "\\pich" + std::to_string(h) + "\\picwgoal" +
           std::to_string(w * 15) + "\\pichgoal" + std::to_string(h * 15) + " \n";
    if (!shown) {
      out += "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv ";
      AppendText(out, in.text);
      out += "}}}}";
      return;
    }
    static const char* hex = "0123456789abcdef";
    // A newline is inserted after every 64 bytes (128 hex digits) of picture data.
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
    // Consecutive inlines with the same link are gathered into one field result, so a link spread
    // over several styled runs becomes a single HYPERLINK.
    std::size_t i = 0;
    while (i < p.inlines.size()) {
      const std::string& link = p.inlines[i].link;
      if (!full_ || link.empty()) {
        Inline(out, p.inlines[i++]);
        continue;
      }
      std::string result;
      while (i < p.inlines.size() && p.inlines[i].link == link) Inline(result, p.inlines[i++]);
      // When none of the link's inlines fall in the range, the field is left out rather than
      // written empty.
      if (result.empty()) continue;
      out += "{\\field{\\*\\fldinst{HYPERLINK \"";
      AppendText(out, link);
      out += "\"}}{\\fldrslt{" + result + "}}}";
    }
  }

  // The pixel size a PNG's header gives (a JPEG's is left to the reader: 32 x 32).
  static void NaturalSize(const RichInline& in, int* w, int* h) {
    const std::string& d = in.pictureData;
    // The "IHDR" chunk type sits at bytes 12 to 15 and is followed by the big-endian width at 16
    // and height at 20, so 24 bytes are needed.
    if (in.pictureFormat != "png" || d.size() < 24 || d.compare(12, 4, "IHDR") != 0) return;
    const auto be32 = [&d](std::size_t at) {
      long v = 0;
      for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
      return v;
    };
    const long pw = be32(16), ph = be32(20);
    // A size outside 1 to 2000 is ignored and w and h keep their values, so the caller's fallback
    // applies.
    if (pw <= 0 || ph <= 0 || pw > 2000 || ph > 2000) return;
    *w = static_cast<int>(pw);
    *h = static_cast<int>(ph);
  }

  void Paragraph(std::string& out, const RichParagraph& p, bool inTable) {
    out += "\\pard";
    if (inTable) out += "\\intbl";
    if (full_) {
      static const char* kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
      // The alignment is masked to two bits and picks left, centre, right or justified, so any
      // value selects one of the four.
      out += kAlign[p.align & 3];
    }
    // The indents are written as given; RTF reads \li and \fi in twips.
    if (p.leftIndent != 0) out += "\\li" + std::to_string(p.leftIndent);
    if (p.firstIndent != 0) out += "\\fi" + std::to_string(p.firstIndent);
    out += " ";
    // The label is written only when the paragraph's own start is in the range, so a selection
    // that begins mid-paragraph has no label.
    if (!p.label.empty() && p.start >= start_ && p.start < end_) {
      // The list label hangs in front of the text, in the paragraph's first font.
      RichInline label;
      // The label takes the style of the first text inline. A paragraph with no text inline gets a
      // default-constructed style.
      for (const RichInline& in : p.inlines)
        if (in.kind == RichInline::Kind::Text) {
          label.style = in.style;
          break;
        }
      out += "{" + Format(label);
      AppendText(out, p.label);
      out += "}\\tab ";
    }
    Inlines(out, p);
    // Inside a table, \cell ends the paragraph, so no \par is written there.
    if (!inTable) out += "\\par \n";
  }

  // A horizontal rule: an empty row of its height whose top border is the line.
  void Rule(std::string& out, const RichBlock& b) {
    // A rule with ruleHeight 20 becomes a row of exact height 80 (a negative \trrh means exact)
    // with a 20-twip top border. The row spans the full text width unless the rule sets its own
    // width.
    const int width = b.ruleWidth > 0 ? b.ruleWidth : kTextWidth;
    out += "\\trowd\\trgaph0\\trleft0\\trrh-" + std::to_string(b.ruleHeight + 60) +
           "\\clbrdrt\\brdrs\\brdrw" + std::to_string(b.ruleHeight) + "\\brdrcf" +
           std::to_string(ColorOf(b.ruleColor)) + "\\cellx" + std::to_string(width) +
           " \n\\pard\\intbl\\plain\\fs2 \\cell\\row \n\\pard \n";
  }

  // A cell's border: the side's width (none when 0) in the cell's colour.
  std::string Border(const char* side, int width, std::uint32_t color) {
    // The side letter is appended as given, e.g. "t" produces \clbrdrt.
    std::string out = std::string("\\clbrdr") + side;
    if (width <= 0) return out + "\\brdrnone";
    out += "\\brdrs\\brdrw" + std::to_string(width);
    if (color) out += "\\brdrcf" + std::to_string(ColorOf(color));
    return out;
  }

  void Table(std::string& out, const RichBlock& b) {
    for (const RichRow& r : b.rows) {
      if (r.cells.empty()) continue;
      out += "\\trowd\\trgaph108\\trleft0";
      // Columns the markup measures keep their widths; the others share the text width. A
      // cell spanning columns ends where the last of them does.
      int gridColumns = 0;
      // The spans are summed so that the shared width splits the text width over the whole grid:
      // three single-span cells give 3120 each.
      for (const RichCell& cell : r.cells) gridColumns += cell.columnSpan;
      const int width = kTextWidth / gridColumns;
      std::size_t column = 0;
      int edge = 0;
      for (const RichCell& cell : r.cells) {
        // edge accumulates widths column by column, and \cellx takes the cell's right edge. A
        // column with no measured width in b.columns gets the shared width, so a measured 2000
        // followed by a shared 3120 gives edges 2000 and 5120.
        for (int k = 0; k < cell.columnSpan; ++k, ++column)
          edge += column < b.columns.size() ? b.columns[column] : width;
        // borders are stored top, right, bottom, left and are written in the order top, left,
        // bottom, right.
        out += Border("t", cell.borders[0], cell.borderColor) +
               Border("l", cell.borders[3], cell.borderColor) +
               Border("b", cell.borders[2], cell.borderColor) +
               Border("r", cell.borders[1], cell.borderColor) + "\\cellx" + std::to_string(edge);
      }
      out += " \n";
      for (const RichCell& cell : r.cells) {
        bool first = true;
        for (const RichParagraph& p : cell.paragraphs) {
          // The separating \par is written even for paragraphs outside the range, so the cell
          // keeps its paragraph count.
          if (!first) out += "\\par ";
          first = false;
          if (Overlaps(p)) Paragraph(out, p, true);
        }
        // An empty cell still gets \pard\intbl, so that its \cell belongs to the table.
        if (cell.paragraphs.empty()) out += "\\pard\\intbl ";
        out += "\\cell \n";
      }
      out += "\\row \n";
    }
    // Resets the paragraph state, so the paragraphs after the table are not read as inside it.
    out += "\\pard \n";
  }

  // The API's own export has no tables: a row becomes one paragraph, cells split by tabs.
  void FlatTable(std::string& out, const RichBlock& b) {
    // Each row becomes one paragraph, cells are joined by \tab and a cell's paragraphs by \line.
    // Every row is written, even when none of its paragraphs is in the range.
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
  // A fresh Writer is made for each call, because its font and colour tables belong to one export.
  return Writer(doc, start, end, full).Run();
}

}  // namespace lnapi
