// Builds the DXL rich-text markup of a converted message in one growing buffer: paragraphs with
// their paragraph definitions, runs of formatted text, links, line breaks, rules, pictures and
// tables. Text is XML-escaped on the way in; bytes that XML cannot hold (control characters,
// invalid UTF-8, U+FFFE/U+FFFF) are dropped or replaced with U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace mime {

struct RunStyle {
  std::string font;     // font family; empty: the default font
  int half_points = 0;  // size in half points; 0: the default size
  bool has_color = false;
  std::uint32_t color = 0;  // 0xRRGGBB
  bool bold = false, italic = false, underline = false, strike = false;
  bool operator==(const RunStyle&) const = default;
};

struct ParStyle {
  int align = 0;          // 0 left, 1 center, 2 right, 3 justified
  int indent = 0;         // levels of indentation (block quotes, nested lists)
  std::string list;       // "", or a list style of the markup: "bullet", "number", ...
  int list_instance = 0;  // tells two lists of the same style apart, so each counts from 1
  bool operator==(const ParStyle&) const = default;
};

class MarkupWriter {
 public:
  explicit MarkupWriter(std::size_t reserve = 0);

  // Starts a paragraph with the given style, ending an open one first.
  void StartParagraph(const ParStyle& style);
  void EndParagraph();
  bool InParagraph() const { return in_paragraph_; }

  // Text of one run (line ends and tabs become breaks and tabs); a link target when non-empty.
  // Opens a paragraph of the default style when none is open.
  void Text(std::string_view utf8, const RunStyle& style, std::string_view link = {});
  void Break();
  // A horizontal rule as a paragraph of its own.
  void HorizontalRule(const ParStyle& style);
  // A picture drawn inline; format is "png", "jpeg" or "gif"; width and height in pixels
  // (0: not known).
  void Picture(std::string_view format, std::string_view bytes, int width, int height);

  // A table: its column widths in percent of the text width, then rows of cells.
  void StartTable(const std::vector<int>& column_percents);
  void StartRow();
  void StartCell(int column_span, int row_span, int border_px);
  void EndCell();
  void EndRow();
  void EndTable();

  // Closes whatever is open and returns the whole markup; the writer is empty afterwards.
  std::string Finish();

 private:
  void EnsureParagraph();
  void CloseRun();
  void CloseLink();
  void OpenRun(const RunStyle& style);
  int PardefId(const ParStyle& style);

  std::string out_;
  bool in_paragraph_ = false;
  bool in_run_ = false;
  bool in_link_ = false;
  RunStyle run_;
  std::string link_;
  std::vector<char> open_;  // open tables and their parts: 't'able, 'r'ow, 'c'ell
  std::map<std::tuple<int, int, std::string, int>, int> pardefs_;
};

// Appends utf8 to out escaped for XML text or a single-quoted attribute.
void AppendEscaped(std::string& out, std::string_view utf8);

}  // namespace mime
