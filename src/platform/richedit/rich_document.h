// The document model of the rich edit stand-in: what a rich text control holds after it has
// loaded RTF or plain text, with the editing operations the print helper and the preview use.
//
// Character positions count UTF-16 code units, as the rich edit control does. Every
// paragraph ends with one mark character ('\r'); inside a table each cell's last paragraph
// ends with the cell mark (kCellMark) instead, and every row adds one row mark after its last
// cell. A line break inside a paragraph is '\v', a picture is one U+FFFC character. So the
// document's length is the number of positions a caret can take minus one, and a position
// names the same character in GetText().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

struct RichColor {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const RichColor&) const = default;
};

struct CharFormat {
  std::u16string font = u"Times New Roman";
  int half_points = 24;  // \fs: size in half points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  RichColor color;  // the automatic colour is black
  std::optional<RichColor> highlight;
  std::u16string link;  // the target of the hyperlink this text shows; empty when none
  bool operator==(const CharFormat&) const = default;
};

enum class Align { Left, Center, Right, Justify };

// Paragraph measures are in twips (1/1440 inch), as in RTF.
struct ParaFormat {
  Align align = Align::Left;
  int left_indent = 0;
  int right_indent = 0;
  int first_indent = 0;  // relative to left_indent; negative for a hanging indent
  int space_before = 0;
  int space_after = 0;
  bool operator==(const ParaFormat&) const = default;
};

// Decoded picture data, shared by the U+FFFC characters that show it.
struct RichPicture {
  enum class Kind { Png, Jpeg, Other };
  Kind kind = Kind::Other;
  std::string data;    // the blip's bytes
  int goal_width = 0;  // display size in twips (0 when the RTF gave none)
  int goal_height = 0;
  int pixel_width = 0;  // \picw, \pich
  int pixel_height = 0;
  // The picture's description (its wzDescription shape property): what a picture that cannot
  // be shown is, written inside the box that stands in for it.
  std::u16string description;
};

struct TextRun {
  std::u16string text;
  CharFormat format;
  std::shared_ptr<const RichPicture> picture;  // set for a run holding one U+FFFC
};

struct Paragraph {
  ParaFormat format;
  std::vector<TextRun> runs;
  CharFormat mark;                 // the format of the end mark: it sets an empty paragraph's height
  std::size_t TextLength() const;  // without the end mark
};

struct CellBorder {
  int width = 0;  // twips; 0 means no border
  RichColor color;
};

struct Cell {
  int right_edge = 0;  // twips from the row's left edge (\cellx)
  CellBorder top, left, bottom, right;
  std::vector<Paragraph> paragraphs;  // at least one
};

struct TableRow {
  int left = 0;        // \trleft
  int gap = 108;       // \trgaph: half the space between cells
  int min_height = 0;  // \trrh: > 0 at least, < 0 exactly
  std::vector<Cell> cells;
};

// One block of the document: a table row when row is set, otherwise a paragraph.
struct Block {
  Paragraph paragraph;
  std::optional<TableRow> row;
};

inline constexpr char16_t kParagraphMark = u'\r';
inline constexpr char16_t kLineBreak = u'\v';
inline constexpr char16_t kCellMark = u'\x07';
inline constexpr char16_t kObjectChar = u'\xFFFC';

class RichDocument {
 public:
  // An empty document holds one empty paragraph, as an empty rich text control does.
  RichDocument();

  // Builds a document from blocks. The last block is the document's final paragraph; when
  // blocks is empty or ends with a row, an empty final paragraph is added.
  explicit RichDocument(std::vector<Block> blocks);

  const std::vector<Block>& Blocks() const { return blocks_; }

  // Number of character positions, counting every paragraph, cell and row mark.
  std::size_t Length() const;

  // The text with paragraph marks as '\r', line breaks as '\v', cell marks as '\t' and
  // pictures as U+FFFC; one character per position.
  std::u16string GetText() const;

  // Inserts another document at position pos (clamped to the length). Its blocks go in
  // whole; its final paragraph is joined with the text after pos, as pasting does. When
  // pos falls inside a table row the content goes in front of that row.
  void Insert(std::size_t pos, const RichDocument& other);
  // Inserts plain text (CR LF, LF or CR ends a paragraph) in the format found at pos, or in
  // the format given.
  void InsertText(std::size_t pos, std::u16string_view text);
  void InsertText(std::size_t pos, std::u16string_view text, const CharFormat& format);

  // Selection edits on positions [start, end); end past the length means to the end.
  void SetColor(std::size_t start, std::size_t end, RichColor color);
  void SetBold(std::size_t start, std::size_t end, bool bold);

  // Changes whenever the content changes; layout caches compare it.
  std::uint64_t Revision() const { return revision_; }

 private:
  template <typename F>
  void ForEachRunIn(std::size_t start, std::size_t end, F&& change);

  std::vector<Block> blocks_;
  std::uint64_t revision_ = 1;
};

// Length of a row block: its cells' paragraphs and the row mark.
std::size_t RowLength(const TableRow& row);
std::size_t BlockLength(const Block& block);

// Builds a document from UTF-16LE bytes, with or without the FF FE byte order mark;
// CR LF, LF and a lone CR end paragraphs. An odd last byte is ignored.
RichDocument LoadUtf16Text(std::string_view bytes, const CharFormat& format = CharFormat());

}  // namespace ostrel
