// The DXL rich-text markup writer.
#include "platform/mime/markup_writer.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>

namespace mime {

namespace {

// Written in place of every byte sequence that AppendEscaped rejects.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence at s[i], or 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  // cont checks the bound before it reads, so a sequence cut short at the end of s yields 0
  // instead of reading past the end.
  const auto cont = [&](std::size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
  // Lead bytes below C2 are continuation bytes or overlong two-byte forms; they fall through to 0,
  // as do bytes above F4.
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;
    // F4 with a second byte of 0x90 or above would encode a code point past U+10FFFF.
    if (c == 0xF4 && b(1) >= 0x90) return 0;
    return 4;
  }
  return 0;
}

// U+FFFE and U+FFFF: well-formed UTF-8, but no characters XML can hold.
bool IsNonCharacter(std::string_view s, std::size_t i) {
  // This is called only after Utf8Length has returned 3, so s[i + 2] is in range.
  return s.substr(i, 2) == "\xEF\xBF" && (s[i + 2] == '\xBE' || s[i + 2] == '\xBF');
}

// Maps ParStyle::align to the markup's names. 0, and any value not listed, gives nullptr, and then
// PardefId writes no align attribute.
const char* AlignName(int align) {
  switch (align) {
    case 1: return "center";
    case 2: return "right";
    case 3: return "full";
    default: return nullptr;
  }
}

}  // namespace

// Escapes all five XML specials, including both kinds of quote, so the result is valid both in
// text and in a quoted attribute. ASCII controls and DEL are dropped rather than replaced. This
// also drops tab, CR and LF, which is why Text turns those into markup before calling here.
void AppendEscaped(std::string& out, std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default:
          if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
      }
      ++i;
      continue;
    }
    const std::size_t n = Utf8Length(s, i);
    // An invalid sequence uses up one byte for one replacement and resumes at the next byte. For
    // example, a lead byte followed by an ASCII letter gives one replacement and then the letter.
    // A non-character uses up all three of its bytes.
    if (n == 0 || (n == 3 && IsNonCharacter(s, i))) {
      out += kReplacement;
      i += std::max<std::size_t>(n, 1);
      continue;
    }
    // C1 controls (U+0080..U+009F) are dropped like the C0 ones.
    if (!(c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0)) out.append(s.substr(i, n));
    i += n;
  }
}

// Reserves the capacity first, then writes the root tag; the 64 extra bytes leave room for the
// opening and closing root tags.
MarkupWriter::MarkupWriter(std::size_t reserve) {
  out_.reserve(reserve + 64);
  out_ = "<richtext>";
}

// Each distinct combination of align, indent, list and list_instance is written once as a pardef,
// at the point where the first paragraph needs it, so it always comes before any par that refers
// to it. Ids count from 1 in order of first use. Finish clears the map, so the next document
// defines its pardefs again.
int MarkupWriter::PardefId(const ParStyle& style) {
  const auto key = std::make_tuple(style.align, style.indent, style.list, style.list_instance);
  const auto it = pardefs_.find(key);
  if (it != pardefs_.end()) return it->second;
  const int id = static_cast<int>(pardefs_.size()) + 1;
  pardefs_.emplace(key, id);
  out_ += "<pardef id='" + std::to_string(id) + "'";
  if (const char* align = AlignName(style.align)) out_ += std::string(" align='") + align + "'";
  if (style.indent > 0) {
    // Notes' own paragraphs start one inch in; each level adds half an inch.
    char margin[32];
    // Example: indent 2 gives 1.0 + 1.0 = "2.0000in".
    std::snprintf(margin, sizeof margin, "%.4fin", 1.0 + 0.5 * style.indent);
    out_ += std::string(" leftmargin='") + margin + "'";
  }
  if (!style.list.empty()) {
    out_ += " list='";
    AppendEscaped(out_, style.list);
    out_ += "'";
  }
  out_ += "/>";
  return id;
}

void MarkupWriter::StartParagraph(const ParStyle& style) {
  // Ending any open paragraph first keeps paragraphs from nesting, and puts a new pardef between
  // the last </par> and this <par>.
  EndParagraph();
  const int id = PardefId(style);
  out_ += "<par def='" + std::to_string(id) + "'>";
  in_paragraph_ = true;
}

void MarkupWriter::EndParagraph() {
  if (!in_paragraph_) return;
  // Closing the link also closes the run, so no run or link ever spans two paragraphs. link_ is
  // cleared here, while run_ is kept.
  CloseLink();
  out_ += "</par>\n";  // between paragraphs a line end is not text
  in_paragraph_ = false;
}

void MarkupWriter::EnsureParagraph() {
  if (in_paragraph_) return;
  // Text belongs in a cell of a table, never straight in the table or a row.
  if (!open_.empty() && open_.back() != 'c') StartCell(1, 1, 0);
  StartParagraph(ParStyle{});
}

void MarkupWriter::CloseRun() {
  if (in_run_) out_ += "</run>";
  in_run_ = false;
}

void MarkupWriter::CloseLink() {
  CloseRun();
  if (in_link_) out_ += "</urllink>";
  in_link_ = false;
  link_.clear();
}

// run_ is recorded even when nothing is written, so that Text can later compare the new style
// against it. A default style leaves in_run_ false. Sizes: 21 half points give "10.5pt" and 24
// give "12pt".
void MarkupWriter::OpenRun(const RunStyle& style) {
  run_ = style;
  if (style == RunStyle{}) return;  // plain text needs no run
  out_ += "<run><font";
  if (style.half_points > 0) {
    out_ += " size='" + std::to_string(style.half_points / 2) + (style.half_points % 2 ? ".5pt'" : "pt'");
  }
  std::string flags;
  for (const auto& [on, name] :
       {std::pair{style.bold, "bold"}, std::pair{style.italic, "italic"},
        std::pair{style.underline, "underline"}, std::pair{style.strike, "strikethrough"}}) {
    if (!on) continue;
    if (!flags.empty()) flags += ' ';
    flags += name;
  }
  if (!flags.empty()) out_ += " style='" + flags + "'";
  if (!style.font.empty()) {
    out_ += " name='";
    AppendEscaped(out_, style.font);
    out_ += "'";
  }
  if (style.has_color) {
    char color[16];
    // Only the low 24 bits are written, as six hex digits; for example, 0xFF8000 becomes
    // "#ff8000".
    std::snprintf(color, sizeof color, "#%06x", static_cast<unsigned>(style.color & 0xFFFFFF));
    out_ += std::string(" color='") + color + "'";
  }
  out_ += "/>";
  in_run_ = true;
}

void MarkupWriter::Text(std::string_view utf8, const RunStyle& style, std::string_view link) {
  if (utf8.empty()) return;
  EnsureParagraph();
  // When the link target changes, or a link starts or ends, the old link and run are closed and
  // the new ones opened. With the same link, only a change of style replaces the run; otherwise
  // the text continues the open run.
  if (in_link_ != !link.empty() || link_ != link) {
    CloseLink();
    if (!link.empty()) {
      out_ += "<urllink href='";
      AppendEscaped(out_, link);
      out_ += "'>";
      in_link_ = true;
      link_ = link;
    }
    OpenRun(style);
  } else if (!(style == run_) || (!in_run_ && !(style == RunStyle{}))) {
    CloseRun();
    OpenRun(style);
  }
  std::size_t start = 0;
  // The loop runs one past the end and treats that end as a separator, so the last piece is
  // flushed too. CR writes nothing, so "a\r\nb" gives "a", one break, then "b".
  for (std::size_t i = 0; i <= utf8.size(); ++i) {
    const char c = i < utf8.size() ? utf8[i] : '\0';
    if (i < utf8.size() && c != '\n' && c != '\r' && c != '\t') continue;
    AppendEscaped(out_, utf8.substr(start, i - start));
    if (c == '\t')
      out_ += "<tab/>";
    else if (c == '\n')
      out_ += "<break/>";
    start = i + 1;
  }
}

void MarkupWriter::Break() {
  EnsureParagraph();
  out_ += "<break/>";
}

void MarkupWriter::HorizontalRule(const ParStyle& style) {
  StartParagraph(style);
  out_ += "<horizrule/>";
  EndParagraph();
}

// Only the run is closed, so a picture that follows linked text stays inside the open link. The
// next Text in the same style reopens its run through the second clause of that method.
void MarkupWriter::Picture(std::string_view format, std::string_view bytes, int width, int height) {
  EnsureParagraph();
  CloseRun();
  out_ += "<picture";
  if (width > 0 && height > 0) {
    out_ += " width='" + std::to_string(width) + "px' height='" + std::to_string(height) + "px'";
  }
  out_ += "><";
  out_ += format;
  out_ += ">";
  // Base64 straight into the buffer, without a copy of the encoded picture.
  const std::size_t at = out_.size();
  // Sized for the worst case without line wrapping: 4 * ceil(n / 3) is at most (n / 3 + 1) * 4.
  // The 4 extra bytes leave slack for the closing step. Example: 10 bytes reserve 20, and the
  // resize below trims the buffer to the 16 bytes actually written.
  out_.resize(at + (bytes.size() / 3 + 1) * 4 + 4);
  gint state = 0, save = 0;
  gsize n = g_base64_encode_step(reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), FALSE,
                                 out_.data() + at, &state, &save);
  n += g_base64_encode_close(FALSE, out_.data() + at + n, &state, &save);
  out_.resize(at + n);
  out_ += "</";
  out_ += format;
  out_ += "></picture>";
}

// open_ works as a stack, so a table can be opened inside an open cell. All column widths are
// written up front, before any row.
void MarkupWriter::StartTable(const std::vector<int>& column_percents) {
  EndParagraph();
  out_ += "<table widthtype='fitmargins'>";
  for (int p : column_percents) out_ += "<tablecolumn width='" + std::to_string(p) + "%'/>";
  open_.push_back('t');
}

void MarkupWriter::StartRow() {
  // Ignored outside any table. An open cell is closed, and then its row, so a new row never nests
  // inside the one before it.
  if (open_.empty()) return;
  if (open_.back() == 'c') EndCell();
  if (open_.back() == 'r') EndRow();
  out_ += "<tablerow>";
  open_.push_back('r');
}

void MarkupWriter::StartCell(int column_span, int row_span, int border_px) {
  if (open_.empty()) return;
  if (open_.back() == 'c') EndCell();
  // With only the table open, a row is started for the cell. The border width is always written,
  // even when it is 0.
  if (open_.back() == 't') StartRow();
  out_ += "<tablecell";
  if (column_span > 1) out_ += " columnspan='" + std::to_string(column_span) + "'";
  if (row_span > 1) out_ += " rowspan='" + std::to_string(row_span) + "'";
  out_ += " borderwidth='" + std::to_string(border_px) + "px'>";
  open_.push_back('c');
}

void MarkupWriter::EndCell() {
  // Each End method does nothing when what it closes is not on top of the stack. This is what lets
  // EndTable cascade through EndRow and EndCell.
  if (open_.empty() || open_.back() != 'c') return;
  EndParagraph();
  out_ += "</tablecell>";
  open_.pop_back();
}

void MarkupWriter::EndRow() {
  EndCell();
  if (open_.empty() || open_.back() != 'r') return;
  out_ += "</tablerow>\n";
  open_.pop_back();
}

void MarkupWriter::EndTable() {
  EndRow();
  if (open_.empty() || open_.back() != 't') return;
  // Closes a paragraph that StartParagraph opened straight into the table, before the table ends.
  EndParagraph();
  out_ += "</table>\n";
  open_.pop_back();
}

std::string MarkupWriter::Finish() {
  // Nested tables unwind from the innermost outward, each EndTable also closing its rows and
  // cells. After this, out_ holds a fresh root tag and pardef ids restart at 1.
  EndParagraph();
  while (!open_.empty()) EndTable();
  out_ += "</richtext>";
  std::string done = std::move(out_);
  out_ = "<richtext>";
  pardefs_.clear();
  return done;
}

}  // namespace mime
