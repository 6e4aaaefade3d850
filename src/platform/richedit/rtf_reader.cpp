/*
 * Parses RTF in one forward pass over the bytes. Braces, control words, control symbols and text
 * bytes each become calls on a Reader whose group stack carries the current destination and the
 * character and paragraph state. Text bytes collect in an 8-bit buffer that is decoded through the
 * current code page whenever a brace, word or symbol comes next, so text is always flushed under
 * the format that was in effect while it was read. Emitted text lands in the font table, the
 * colour table, the field instruction, picture property strings or runs of the open paragraph,
 * depending on the destination. Ended paragraphs become blocks directly or, inside a table, gather
 * into cells and rows that EndRow turns into table blocks.
 */
#include "platform/richedit/rtf_reader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/richedit/code_page.h"
#include "platform/richedit/field_instruction.h"

namespace ostrel {

namespace {

// Bounds that keep hostile input harmless.
constexpr std::size_t kMaxDepth = 200;          // deeper groups are read as skipped text
// This limit applies both to the \cellx definitions kept and to the cells PushCell opens; cells
// past the last definition get default edges in EndRow.
constexpr std::size_t kMaxCellsPerRow = 63;     // as Word; further \cell marks join the last
// Caps new font numbers (an existing number may still be redefined) and colour table entries.
constexpr std::size_t kMaxTableEntries = 4096;  // fonts and colours
// Characters past this are dropped from a font name in Emit.
constexpr std::size_t kMaxFontName = 256;
// Control word names are cut to this many letters before lookup, but every letter is still
// consumed from the input.
constexpr std::size_t kMaxWord = 32;
// Stored length limit for a shape property's name and value, in UTF-16 units.
constexpr std::size_t kMaxDescription = 256;
// Twips are 1/1440 inch. Indents, row and cell measures and final picture sizes are clamped to
// this, and negative measures to its negative.
constexpr int kMaxTwips = 31680;  // 22 inches, the largest page measure RTF writers use
// Font size bounds in half points, so 24 is 12 points; \fs and CurrentFormat clamp into this
// range.
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;  // 1638 points, the control's largest size

// PictureProperty: a picture's \*\picprop group; PropertyName and PropertyValue: the \sn and
// \sv groups of its shape properties.
enum class Dest {
  // Text goes into the runs of the open paragraph.
  Text,
  // Everything in the group and its subgroups is dropped; only \bin still steps over its raw
  // bytes.
  Skip,
  // Text accumulates font names, each ended by ';'.
  FontTable,
  // Each ';' adds an entry built from the \red, \green and \blue words seen before it.
  ColorTable,
  // Hex digits and \bin bytes become picture data.
  Picture,
  // Text collects into field_instruction_.
  FieldInstruction,
  PictureProperty,
  PropertyName,
  PropertyValue
};

// One font table entry; a code_page of 0 makes CurrentCodePage fall back to the document's ANSI
// code page.
struct FontDef {
  std::u16string name;
  int code_page = 0;
};

// Per-group state. OpenGroup copies the enclosing group so nested groups inherit it, and
// CloseGroup pops it, so every change ends with its group.
struct Group {
  Dest dest = Dest::Text;
  // -1 means no \f is in effect, so CurrentFormat falls back to \deff.
  int font = -1;
  // 24 half points is 12 points; \plain and an \fs without a number restore it.
  int half_points = 24;
  bool bold = false, italic = false, underline = false, strike = false;
  // Index into colors_; 0, or any index outside the table, gives no table colour.
  int color = 0;
  int highlight = 0;
  int uc = 1;
  // Set by \intbl and cleared by \pard; EndParagraph uses it to decide whether the paragraph goes
  // into a cell.
  bool in_table = false;
  ParaFormat para;
  std::u16string link;  // the target of the HYPERLINK field whose result this group holds
};

// Collects one \pict group; FinishPicture turns it into a run when that group closes.
struct PictureBuilder {
  RichPicture picture;
  // Percentages from \picscalex and \picscaley, applied to the goal size in FinishPicture.
  int scale_x = 100, scale_y = 100;
  // -1 when no digit is pending; a lone trailing digit is never stored.
  int nibble = -1;  // the high half of a hex byte being read
};

// Which cell border the next \brdr... words describe.
enum class BorderTarget { None, Top, Left, Bottom, Right };

// Narrows a wide value into [lo, hi]; e.g. Clamp(40000, -31680, 31680) gives 31680.
int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }

// Reads the input once through Read, which advances pos_ and moves blocks_ out, so each Reader
// serves a single call.
class Reader {
 public:
  explicit Reader(std::string_view rtf) : in_(rtf) {}
  RichDocument Read();

 private:
  // The innermost group. stack_ always keeps at least its base group, so back() is valid.
  Group& G() { return stack_.back(); }
  // True beyond the depth limit or in a skipped destination; text and characters are then dropped.
  bool Skipping() const { return overflow_ > 0 || stack_.back().dest == Dest::Skip; }

  void OpenGroup();
  void CloseGroup();
  void ControlWord(std::string_view word, bool has_param, int param);
  void ControlSymbol(char c);
  void TextByte(char c);
  bool ConsumeSkip();
  void Flush();
  void Emit(std::u16string_view text);
  void EmitChar(char16_t c) { Emit(std::u16string_view(&c, 1)); }

  bool Destination(std::string_view word);
  bool CharacterWord(std::string_view word, bool has_param, int param);
  bool ParagraphWord(std::string_view word, bool has_param, int param);
  bool TableWord(std::string_view word, bool has_param, int param);
  bool PictureWord(std::string_view word, bool has_param, int param);
  void PropertyWord(std::string_view word, bool first, bool has_param, int param);
  void ReadBinary(int count);

  CharFormat CurrentFormat() const;
  int CurrentCodePage() const;
  void EndParagraph();
  void EndCell();
  void PushCell();
  void EndRow(bool take_open_paragraph);
  void FinishPicture();
  void FinishFontName();
  CellBorder* BorderOfTarget();

  std::string_view in_;
  std::size_t pos_ = 0;
  // Starts with one group for the state outside any brace; the document's own '{' pushes the
  // second.
  std::vector<Group> stack_{Group()};
  // While nonzero, no group is pushed or popped and words are ignored, so deep nesting costs only
  // a counter.
  std::size_t overflow_ = 0;    // groups opened beyond kMaxDepth
  std::size_t skip_chars_ = 0;  // characters still to skip after \uN
  bool star_ = false;           // the group's first word followed \*
  bool group_start_ = false;    // no word read yet in the current group
  // Decoded in Flush with the code page current at that moment, so Flush must run before anything
  // that can change the font.
  std::string pending_;         // 8-bit text waiting to be decoded

  CodePageDecoder decoder_;
  // Set by \ansicpg, \ansi, \mac, \pc and \pca; used for fonts that have no charset or code page.
  int ansi_code_page_ = 1252;
  // The \deff number, used by CurrentFormat when a group has no \f.
  int default_font_ = -1;
  // Keyed by the \fN number; lookups of undefined numbers simply miss.
  std::map<int, FontDef> fonts_;
  int font_def_ = -1;  // the font table entry being read
  // Name characters of the entry being read, stored at ';', at the next \f or when the table's
  // group closes.
  std::u16string font_name_;
  // Indexed by table position. An entry with no component words is nullopt, so the usual empty
  // first entry leaves index 0 colourless.
  std::vector<std::optional<RichColor>> colors_;
  // The colour being defined, and whether any component word has set it.
  RichColor color_def_;
  bool color_def_set_ = false;

  // Finished paragraphs and table rows, in document order.
  std::vector<Block> blocks_;
  // The paragraph whose runs are being filled.
  Paragraph para_;
  // Paragraphs ended inside a table since the last cell.
  std::vector<Paragraph> cell_paragraphs_;
  // Cells of the row being read, at most kMaxCellsPerRow.
  std::vector<Cell> row_cells_;
  // Row and cell properties from \trowd up to each \cellx; EndRow pairs cell_defs_[i] with the
  // i-th cell read.
  TableRow row_def_;
  std::vector<Cell> cell_defs_;
  Cell cell_def_;
  // Which border of cell_def_ the following \brdr words change.
  BorderTarget border_target_ = BorderTarget::None;

  // The picture being read, and the stack size of its \pict group; the picture ends when the stack
  // drops below that size.
  std::unique_ptr<PictureBuilder> picture_;
  std::size_t picture_depth_ = 0;

  std::u16string field_instruction_;               // the \fldinst text being read
  std::u16string property_name_, property_value_;  // the picture's shape property being read
};

// Tokenises byte by byte: braces open and close groups, a backslash starts a control word or
// symbol, and anything else is text.
RichDocument Reader::Read() {
  // The caller has checked for "{\rtf": the first brace opens the document group.
  while (pos_ < in_.size()) {
    const char c = in_[pos_];
    if (c == '{') {
      ++pos_;
      OpenGroup();
    } else if (c == '}') {
      ++pos_;
      CloseGroup();
      // Bytes after the document's closing brace are not read.
      if (stack_.size() == 1 && overflow_ == 0) break;  // the document group has ended
    } else if (c == '\\') {
      ++pos_;
      // A lone backslash at the end of the input stops reading.
      if (pos_ >= in_.size()) break;
      const char n = in_[pos_];
      if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
        const std::size_t start = pos_;
        while (pos_ < in_.size() &&
               ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z'))) {
          ++pos_;
        }
        // Only the name is cut; pos_ has already passed every letter.
        std::string_view word = in_.substr(start, std::min(pos_ - start, kMaxWord));
        bool negative = false, has_param = false;
        long long value = 0;
        if (pos_ < in_.size() && in_[pos_] == '-') {
          negative = true;
          ++pos_;
        }
        // Only the first ten digits count. More are consumed but ignored, and ten digits fit in
        // long long before Clamp narrows them; e.g. \fs99999999999 keeps 9999999999, which becomes
        // INT32_MAX and then kMaxHalfPoints.
        std::size_t digits = 0;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
          if (digits++ < 10) value = value * 10 + (in_[pos_] - '0');
          has_param = true;
          ++pos_;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter space
        // A minus with no digits leaves the value 0 and has_param false.
        if (negative) value = -value;
        ControlWord(word, has_param, Clamp(value, INT32_MIN, INT32_MAX));
      } else {
        // A control symbol is a backslash plus one non-letter; for \' ControlSymbol reads the two
        // hex digits at pos_.
        ++pos_;
        ControlSymbol(n);
      }
    } else {
      ++pos_;
      // Raw line breaks in the source are not text; paragraph breaks come from \par or from an
      // escaped CR or LF.
      if (c != '\r' && c != '\n') TextByte(c);
    }
  }
  // Text still pending at the end of the input is decoded before the groups are unwound.
  Flush();
  while (stack_.size() > 1) CloseGroup();
  // A table left open at the end still becomes a row; the trailing paragraph joins it only when
  // the base group is in a table.
  if (!row_cells_.empty() || !cell_paragraphs_.empty()) EndRow(G().in_table);
  // The open paragraph is always added, even when empty, so the document ends with a paragraph and
  // its mark format.
  para_.format = G().para;
  para_.mark = CurrentFormat();
  blocks_.push_back(Block{std::move(para_), std::nullopt});
  return RichDocument(std::move(blocks_));
}

void Reader::OpenGroup() {
  Flush();
  skip_chars_ = 0;
  // Past kMaxDepth only the counter grows; the matching '}' decrements it in CloseGroup.
  if (overflow_ > 0 || stack_.size() >= kMaxDepth) {
    ++overflow_;
    return;
  }
  // The new group starts as a copy of its parent, with the same destination and formatting.
  stack_.push_back(stack_.back());
  // \* counts only as the first thing in a group.
  group_start_ = true;
  star_ = false;
}

// Ends a group and then does the work tied to the destination that was just popped.
void Reader::CloseGroup() {
  Flush();
  skip_chars_ = 0;
  group_start_ = false;
  star_ = false;
  if (overflow_ > 0) {
    --overflow_;
    return;
  }
  // An unmatched '}' never pops the base group.
  if (stack_.size() <= 1) return;
  const Dest dest = G().dest;
  // A font name without its ';' is stored when its group ends.
  if (dest == Dest::FontTable) FinishFontName();
  stack_.pop_back();
  // The instruction ends with its group; the field's result, read next in the enclosing
  // field group, is the link's text.
  if (dest == Dest::FieldInstruction && G().dest != Dest::FieldInstruction)
    G().link = HyperlinkTarget(field_instruction_);
  // Only a property named wzDescription sets the picture's description, using the name from the
  // preceding \sn; other shape properties are read and dropped.
  if (dest == Dest::PropertyValue && picture_ && property_name_ == u"wzDescription")
    picture_->picture.description = property_value_;
  // Closing the \pict group, or any group enclosing it, finishes the picture; closing its inner
  // groups does not.
  if (picture_ && stack_.size() < picture_depth_) FinishPicture();
  // Leaving the font table forgets the entry number, so later code page lookups use the group's
  // \f.
  if (dest == Dest::FontTable && G().dest != Dest::FontTable) font_def_ = -1;
}

void Reader::TextByte(char c) {
  if (overflow_ > 0) return;
  group_start_ = false;
  // Inside a picture each pair of hex digits makes one byte; e.g. '8' then '9' gives 0x89. Other
  // bytes such as spaces are ignored, and a pending high digit survives them.
  if (G().dest == Dest::Picture) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (v < 0 || !picture_) return;
    if (picture_->nibble < 0) {
      picture_->nibble = v;
    } else {
      picture_->picture.data.push_back(static_cast<char>(picture_->nibble * 16 + v));
      picture_->nibble = -1;
    }
    return;
  }
  if (Skipping() || ConsumeSkip()) return;
  pending_.push_back(c);
}

bool Reader::ConsumeSkip() {
  if (skip_chars_ == 0) return false;
  --skip_chars_;
  return true;
}

// Decodes pending_ as one string, so multibyte sequences written as several \' escapes decode
// together.
void Reader::Flush() {
  if (pending_.empty()) return;
  std::u16string text;
  decoder_.Decode(CurrentCodePage(), pending_, text);
  pending_.clear();
  Emit(text);
}

int Reader::CurrentCodePage() const {
  // In the font table, the entry being defined picks the code page, so its name decodes in its own
  // charset; elsewhere the group's \f does. A group without \f, or a font without a code page,
  // uses ansi_code_page_.
  auto it = fonts_.find(stack_.back().dest == Dest::FontTable ? font_def_ : stack_.back().font);
  if (it != fonts_.end() && it->second.code_page != 0) return it->second.code_page;
  return ansi_code_page_;
}

// Routes decoded text to the current destination.
void Reader::Emit(std::u16string_view text) {
  if (Skipping() || text.empty()) return;
  switch (G().dest) {
    case Dest::Text: {
      const CharFormat format = CurrentFormat();
      // A new run starts after a picture run or when the format differs, so adjacent text with an
      // equal format merges into one run.
      if (para_.runs.empty() || para_.runs.back().picture || !(para_.runs.back().format == format)) {
        para_.runs.push_back(TextRun{std::u16string(), format, nullptr});
      }
      para_.runs.back().text.append(text);
      break;
    }
    case Dest::FontTable:
      for (char16_t c : text) {
        // ';' ends the entry's name; a name is cut at kMaxFontName characters.
        if (c == u';') {
          FinishFontName();
        } else if (font_name_.size() < kMaxFontName) {
          font_name_.push_back(c);
        }
      }
      break;
    case Dest::ColorTable:
      for (char16_t c : text) {
        // Each ';' closes one colour and resets the definition; once kMaxTableEntries colours
        // exist, further entries are not added.
        if (c != u';' || colors_.size() >= kMaxTableEntries) continue;
        colors_.push_back(color_def_set_ ? std::optional<RichColor>(color_def_) : std::nullopt);
        color_def_ = RichColor();
        color_def_set_ = false;
      }
      break;
    case Dest::FieldInstruction:
      // A piece that would take the instruction past the limit is dropped whole.
      if (field_instruction_.size() + text.size() <= kMaxLinkLength + 64) field_instruction_.append(text);
      break;
    case Dest::PropertyName:
      // As with the instruction, a piece that would exceed kMaxDescription is dropped whole.
      if (property_name_.size() + text.size() <= kMaxDescription) property_name_.append(text);
      break;
    case Dest::PropertyValue:
      if (property_value_.size() + text.size() <= kMaxDescription) property_value_.append(text);
      break;
    case Dest::Skip:
    case Dest::Picture:
    case Dest::PictureProperty: break;
  }
}

// Stores the collected name in the current entry with trailing spaces removed. An empty name
// leaves the entry's name as it was, and the buffer is cleared either way.
void Reader::FinishFontName() {
  if (font_def_ < 0) return;
  while (!font_name_.empty() && font_name_.back() == u' ') font_name_.pop_back();
  if (!font_name_.empty()) {
    auto it = fonts_.find(font_def_);
    if (it != fonts_.end()) it->second.name = font_name_;
  }
  font_name_.clear();
}

// Builds the run format from the innermost group.
CharFormat Reader::CurrentFormat() const {
  const Group& g = stack_.back();
  CharFormat f;
  // A group with no \f uses \deff; a font without a name leaves the format's font unset.
  auto font = fonts_.find(g.font >= 0 ? g.font : default_font_);
  if (font != fonts_.end() && !font->second.name.empty()) f.font = font->second.name;
  f.half_points = std::clamp(g.half_points, kMinHalfPoints, kMaxHalfPoints);
  f.bold = g.bold;
  f.italic = g.italic;
  f.underline = g.underline;
  f.strike = g.strike;
  auto color = [this](int index) -> std::optional<RichColor> {
    // Index 0, indices past the table and entries without components give nothing; e.g. with
    // colours {none, red}, \cf1 is red and \cf2 is the default colour.
    if (index <= 0 || static_cast<std::size_t>(index) >= colors_.size()) return std::nullopt;
    return colors_[static_cast<std::size_t>(index)];
  };
  f.color = color(g.color).value_or(RichColor());
  // The highlight stays empty when unset, while color falls back to RichColor().
  f.highlight = color(g.highlight);
  f.link = g.link;
  return f;
}

void Reader::ControlSymbol(char c) {
  if (c == '*') {
    // \* marks the group as ignorable only when it comes before the group's first word.
    if (group_start_) star_ = true;
    return;
  }
  // \'hh gives one byte in the current code page from its two hex digits, e.g. \'e9 is byte 0xE9.
  if (c == '\'') {
    // When fewer than two bytes are left, reading ends.
    if (pos_ + 2 > in_.size()) {
      pos_ = in_.size();
      return;
    }
    auto hex = [](char h) {
      if (h >= '0' && h <= '9') return h - '0';
      if (h >= 'a' && h <= 'f') return h - 'a' + 10;
      if (h >= 'A' && h <= 'F') return h - 'A' + 10;
      return -1;
    };
    const int hi = hex(in_[pos_]), lo = hex(in_[pos_ + 1]);
    pos_ += 2;
    // Invalid digits are consumed and dropped. The byte goes to pending_ without a Flush, so a run
    // of escapes decodes as one sequence.
    if (hi < 0 || lo < 0 || overflow_ > 0 || Skipping() || ConsumeSkip()) return;
    group_start_ = false;
    pending_.push_back(static_cast<char>(hi * 16 + lo));
    return;
  }
  // Other symbols emit directly, so the pending text is flushed first to keep the order.
  Flush();
  group_start_ = false;
  if (overflow_ > 0 || Skipping() || ConsumeSkip()) return;
  switch (c) {
    case '\\':
    case '{':
    case '}': EmitChar(static_cast<char16_t>(c)); break;
    case '~': EmitChar(u'\u00A0'); break;
    case '_': EmitChar(u'\u2011'); break;
    case '-': break;  // optional hyphen: shown only where a line breaks, so not kept
    // An escaped CR or LF is a paragraph break, like \par.
    case '\r':
    case '\n': EndParagraph(); break;
    case '\t': EmitChar(u'\t'); break;
    default: break;
  }
}

// Dispatches a control word by destination. Picture, property and skipped groups take their own
// words; elsewhere it tries destination words, then tables and fonts, then document settings,
// formatting and named characters, in that order.
void Reader::ControlWord(std::string_view word, bool has_param, int param) {
  Flush();
  if (overflow_ > 0) return;
  // True only for a group's first word, the only place where destination words count.
  const bool first = group_start_;
  group_start_ = false;
  if (G().dest == Dest::Picture) {
    // A group in the picture: its properties are read, anything else is not picture data.
    if (first && word == "picprop")
      G().dest = Dest::PictureProperty;
    else if (first && star_)
      G().dest = Dest::Skip;
    else if (word == "bin")
      ReadBinary(param);
    else
      PictureWord(word, has_param, param);
    return;
  }
  if (G().dest == Dest::PictureProperty || G().dest == Dest::PropertyName ||
      G().dest == Dest::PropertyValue) {
    PropertyWord(word, first, has_param, param);
    return;
  }
  if (G().dest == Dest::Skip) {
    // In skipped groups \binN still steps over its N raw bytes, so they are never parsed as RTF.
    if (word == "bin") pos_ = std::min(in_.size(), pos_ + static_cast<std::size_t>(std::max(0, param)));
    return;
  }
  // Known destinations are tried before the \* check, so {\*\fldinst ...} is still read as an
  // instruction; later in a group such words are read as ordinary words.
  if (first && Destination(word)) return;
  if (first && star_) {
    // An ignorable destination this reader does not know.
    G().dest = Dest::Skip;
    return;
  }
  // \bin outside a picture steps over its bytes without keeping them.
  if (word == "bin") {
    ReadBinary(param);
    return;
  }
  if (G().dest == Dest::FontTable) {
    // \fN starts a new entry and stores the previous name. Past kMaxTableEntries a new number is
    // not added, but font_def_ still holds it, so its name and charset go nowhere.
    if (word == "f" && has_param) {
      FinishFontName();
      font_def_ = param;
      if (fonts_.size() < kMaxTableEntries || fonts_.count(param)) fonts_[param] = FontDef();
    } else if (word == "fcharset" && font_def_ >= 0) {
      auto it = fonts_.find(font_def_);
      // \fcharset maps through CodePageOfCharset; a later positive \cpg overrides it.
      if (it != fonts_.end()) it->second.code_page = CodePageOfCharset(param);
    } else if (word == "cpg" && font_def_ >= 0) {
      auto it = fonts_.find(font_def_);
      if (it != fonts_.end() && param > 0) it->second.code_page = param;
    }
    return;
  }
  if (G().dest == Dest::ColorTable) {
    // Components are clamped to 0..255, and a word without a number gives 0.
    const auto v = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
    if (word == "red")
      color_def_.r = v;
    else if (word == "green")
      color_def_.g = v;
    else if (word == "blue")
      color_def_.b = v;
    else
      return;
    // Set even when every component is 0, so black differs from an empty entry.
    color_def_set_ = true;
    return;
  }
  // Document-wide words; a new ANSI code page affects only text flushed after it.
  if (word == "ansicpg" && has_param && param > 0)
    ansi_code_page_ = param;
  else if (word == "ansi")
    ansi_code_page_ = 1252;
  else if (word == "mac")
    ansi_code_page_ = 10000;
  else if (word == "pc")
    ansi_code_page_ = 437;
  else if (word == "pca")
    ansi_code_page_ = 850;
  else if (word == "deff" && has_param)
    default_font_ = param;
  else if (word == "uc")
    G().uc = std::clamp(has_param ? param : 1, 0, 16);
  else if (word == "u" && has_param) {
    if (ConsumeSkip()) return;
    const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
    EmitChar(unit);
    // The next uc characters are the fallback, and the current group's uc sets their count.
    skip_chars_ = static_cast<std::size_t>(G().uc);
  } else if (CharacterWord(word, has_param, param) || ParagraphWord(word, has_param, param) ||
             TableWord(word, has_param, param)) {
    // handled
  } else if (!ConsumeSkip()) {
    // Words that stand for characters.
    static const std::map<std::string_view, char16_t> kChars = {
        {"tab", u'\t'},         {"line", kLineBreak},    {"emdash", u'\u2014'},    {"endash", u'\u2013'},
        {"lquote", u'\u2018'},  {"rquote", u'\u2019'},   {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
        {"bullet", u'\u2022'},  {"emspace", u'\u2003'},  {"enspace", u'\u2002'},   {"qmspace", u'\u2005'},
        {"nestcell", u'\t'},    {"nestrow", kLineBreak}, {"zwj", u'\u200D'},       {"zwnj", u'\u200C'},
        {"ltrmark", u'\u200E'}, {"rtlmark", u'\u200F'}};
    auto it = kChars.find(word);
    if (it != kChars.end()) EmitChar(it->second);
  }
}

// Switches the current group to the destination its word names; returns false when the word is not
// a destination.
bool Reader::Destination(std::string_view word) {
  static const std::map<std::string_view, Dest> kDestinations = {
      {"fonttbl", Dest::FontTable}, {"colortbl", Dest::ColorTable},
      {"pict", Dest::Picture},      {"fldinst", Dest::FieldInstruction},
      {"info", Dest::Skip},         {"stylesheet", Dest::Skip},
      {"header", Dest::Skip},       {"headerl", Dest::Skip},
      {"headerr", Dest::Skip},      {"headerf", Dest::Skip},
      {"footer", Dest::Skip},       {"footerl", Dest::Skip},
      {"footerr", Dest::Skip},      {"footerf", Dest::Skip},
      {"footnote", Dest::Skip},     {"nonshppict", Dest::Skip},
      {"objdata", Dest::Skip},      {"pn", Dest::Skip},
      {"listtable", Dest::Skip},    {"listoverridetable", Dest::Skip},
      {"rsidtbl", Dest::Skip},      {"generator", Dest::Skip},
      {"xmlnstbl", Dest::Skip},     {"filetbl", Dest::Skip},
      {"revtbl", Dest::Skip},       {"annotation", Dest::Skip},
      {"atnid", Dest::Skip},        {"atnauthor", Dest::Skip},
      {"bkmkstart", Dest::Skip},    {"bkmkend", Dest::Skip},
      {"themedata", Dest::Skip},    {"datastore", Dest::Skip},
      {"latentstyles", Dest::Skip}, {"colorschememapping", Dest::Skip},
      {"shpinst", Dest::Skip},      {"template", Dest::Skip},
      {"docvar", Dest::Skip},       {"comment", Dest::Skip},
      {"title", Dest::Skip},        {"author", Dest::Skip},
      {"operator", Dest::Skip},     {"keywords", Dest::Skip},
      {"subject", Dest::Skip},      {"company", Dest::Skip},
      {"doccomm", Dest::Skip},      {"field", Dest::Text},
      {"fldrslt", Dest::Text},      {"shppict", Dest::Text},
      {"result", Dest::Text},       {"object", Dest::Text},
      {"ud", Dest::Text},           {"upr", Dest::Text},
  };
  auto it = kDestinations.find(word);
  if (it == kDestinations.end()) return false;
  if (word == "object") {
    // The object's own data is skipped by its \* groups; its \result picture shows.
    return true;
  }
  // Words mapped to Text put the group back to ordinary text, e.g. a \fldrslt inside a field.
  G().dest = it->second;
  if (it->second == Dest::Picture) {
    // Each \pict replaces any unfinished picture; its depth marks the group whose closing ends it.
    picture_ = std::make_unique<PictureBuilder>();
    picture_depth_ = stack_.size();
  }
  if (it->second == Dest::FontTable) font_def_ = -1;
  // The instruction buffer is shared, so each \fldinst starts it empty.
  if (it->second == Dest::FieldInstruction) field_instruction_.clear();
  return true;
}

// Applies a character formatting word to the innermost group; returns false when the word is not
// one.
bool Reader::CharacterWord(std::string_view word, bool has_param, int param) {
  Group& g = G();
  // A toggle is on unless its number is 0; e.g. \b and \b1 set bold, and \b0 clears it.
  const bool on = !has_param || param != 0;
  if (word == "plain") {
    g.font = -1;
    g.half_points = 24;
    g.bold = g.italic = g.underline = g.strike = false;
    g.color = g.highlight = 0;
  } else if (word == "f") {
    // \f without a number returns to the default font.
    g.font = has_param ? param : -1;
  } else if (word == "fs") {
    g.half_points = has_param ? std::clamp(param, kMinHalfPoints, kMaxHalfPoints) : 24;
  } else if (word == "b") {
    g.bold = on;
  } else if (word == "i") {
    g.italic = on;
  } else if (word == "ul" || word == "uld" || word == "uldash" || word == "uldashd" || word == "uldashdd" ||
             word == "uldb" || word == "ulth" || word == "ulw" || word == "ulwave" || word == "ulhwave" ||
             word == "ululdbwave" || word == "ulthd" || word == "ulthdash") {
    // Every underline style maps to plain underline.
    g.underline = on;
  } else if (word == "ulnone") {
    g.underline = false;
  } else if (word == "strike" || word == "striked") {
    g.strike = on;
  } else if (word == "cf") {
    g.color = has_param ? param : 0;
  } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
    // \highlight, \cb and \chcbpat all set the background colour index.
    g.highlight = has_param ? param : 0;
  } else {
    return false;
  }
  return true;
}

// Applies paragraph words to the group's ParaFormat and ends paragraphs; returns false when the
// word is not one.
bool Reader::ParagraphWord(std::string_view word, bool has_param, int param) {
  ParaFormat& p = G().para;
  // Measures are clamped to ±kMaxTwips; a word without a number reads 0.
  const int twips = Clamp(has_param ? param : 0, -kMaxTwips, kMaxTwips);
  if (word == "par" || word == "sect" || word == "page" || word == "column") {
    if (!ConsumeSkip()) EndParagraph();
  } else if (word == "pard") {
    // \pard also leaves the table, so the next paragraph is not put into a cell.
    p = ParaFormat();
    G().in_table = false;
  } else if (word == "ql") {
    p.align = Align::Left;
  } else if (word == "qc") {
    p.align = Align::Center;
  } else if (word == "qr") {
    p.align = Align::Right;
  } else if (word == "qj" || word == "qd") {
    p.align = Align::Justify;
  } else if (word == "li") {
    p.left_indent = twips;
  } else if (word == "ri") {
    p.right_indent = twips;
  } else if (word == "fi") {
    p.first_indent = twips;
  } else if (word == "sb") {
    // Spacing cannot be negative, but indents can.
    p.space_before = std::max(0, twips);
  } else if (word == "sa") {
    p.space_after = std::max(0, twips);
  } else {
    return false;
  }
  return true;
}

// The border of the cell being defined that \brdr words change, or null when none is targeted.
CellBorder* Reader::BorderOfTarget() {
  switch (border_target_) {
    case BorderTarget::Top: return &cell_def_.top;
    case BorderTarget::Left: return &cell_def_.left;
    case BorderTarget::Bottom: return &cell_def_.bottom;
    case BorderTarget::Right: return &cell_def_.right;
    case BorderTarget::None: return nullptr;
  }
  return nullptr;
}

// Handles row and cell definition words and the \cell and \row marks; returns false for other
// words.
bool Reader::TableWord(std::string_view word, bool has_param, int param) {
  const int twips = Clamp(has_param ? param : 0, -kMaxTwips, kMaxTwips);
  // \trowd starts a new row definition, which the cells read afterwards use.
  if (word == "trowd") {
    row_def_ = TableRow();
    cell_defs_.clear();
    cell_def_ = Cell();
    border_target_ = BorderTarget::None;
  } else if (word == "trleft") {
    row_def_.left = twips;
  } else if (word == "trgaph") {
    // The cell gap is limited to 0..1440 twips, one inch.
    row_def_.gap = std::clamp(twips, 0, 1440);
  } else if (word == "trrh") {
    row_def_.min_height = twips;
  } else if (word == "cellx") {
    cell_def_.right_edge = twips;
    // Each \cellx closes one cell definition with its right edge; definitions past kMaxCellsPerRow
    // are dropped.
    if (cell_defs_.size() < kMaxCellsPerRow) cell_defs_.push_back(cell_def_);
    cell_def_ = Cell();
    border_target_ = BorderTarget::None;
  } else if (word == "clbrdrt") {
    border_target_ = BorderTarget::Top;
  } else if (word == "clbrdrl") {
    border_target_ = BorderTarget::Left;
  } else if (word == "clbrdrb") {
    border_target_ = BorderTarget::Bottom;
  } else if (word == "clbrdrr") {
    border_target_ = BorderTarget::Right;
  } else if (word.starts_with("trbrdr") || word.starts_with("brdrbtw") || word == "box" || word == "brdrt" ||
             word == "brdrl" || word == "brdrb" || word == "brdrr") {
    border_target_ = BorderTarget::None;  // row and paragraph borders are not drawn
  } else if (word == "brdrnone" || word == "brdrnil") {
    // \brdrnone and \brdrnil clear the targeted border.
    if (CellBorder* b = BorderOfTarget()) *b = CellBorder();
  } else if (word.starts_with("brdr") && word != "brdrw" && word != "brdrcf") {
    // A border style word: a single line until \brdrw says otherwise.
    if (CellBorder* b = BorderOfTarget(); b && b->width == 0) b->width = 15;
  } else if (word == "brdrw") {
    // The width is clamped to 0..1440 twips.
    if (CellBorder* b = BorderOfTarget()) b->width = std::clamp(twips, 0, 1440);
  } else if (word == "brdrcf") {
    if (CellBorder* b = BorderOfTarget()) {
      // Only a positive index to a defined colour changes the border colour.
      if (has_param && param > 0 && static_cast<std::size_t>(param) < colors_.size() &&
          colors_[static_cast<std::size_t>(param)]) {
        b->color = *colors_[static_cast<std::size_t>(param)];
      }
    }
  } else if (word == "intbl") {
    // \intbl only marks the group; paragraphs go into cells when they end.
    G().in_table = true;
  } else if (word == "cell") {
    EndCell();
  } else if (word == "row") {
    EndRow(true);
  } else {
    return false;
  }
  return true;
}

// Reads one word of a \pict group into the picture being built; returns false when no picture is
// open or the word is unknown.
bool Reader::PictureWord(std::string_view word, bool has_param, int param) {
  if (!picture_) return false;
  RichPicture& p = picture_->picture;
  // Sizes are clamped to 0..316800, and scales further to 1..1000 percent.
  const int v = Clamp(has_param ? param : 0, 0, kMaxTwips * 10);
  if (word == "pngblip")
    p.kind = RichPicture::Kind::Png;
  else if (word == "jpegblip")
    p.kind = RichPicture::Kind::Jpeg;
  else if (word == "picw")
    p.pixel_width = v;
  else if (word == "pich")
    p.pixel_height = v;
  else if (word == "picwgoal")
    p.goal_width = v;
  else if (word == "pichgoal")
    p.goal_height = v;
  else if (word == "picscalex")
    picture_->scale_x = std::clamp(v, 1, 1000);
  else if (word == "picscaley")
    picture_->scale_y = std::clamp(v, 1, 1000);
  else
    return false;
  return true;
}

// The words of a picture's property group: \sn and \sv open the name and the value of a
// shape property, \uN gives a character of them; others are not read.
void Reader::PropertyWord(std::string_view word, bool first, bool has_param, int param) {
  // \sn and \sv switch the group only as its first word, and each clears the buffer it fills.
  if (first && word == "sn") {
    G().dest = Dest::PropertyName;
    property_name_.clear();
  } else if (first && word == "sv") {
    G().dest = Dest::PropertyValue;
    property_value_.clear();
  } else if (word == "uc") {
    G().uc = std::clamp(has_param ? param : 1, 0, 16);
  } else if (word == "u" && has_param && !ConsumeSkip()) {
    EmitChar(static_cast<char16_t>(param < 0 ? param + 65536 : param));
    skip_chars_ = static_cast<std::size_t>(G().uc);
  }
}

void Reader::ReadBinary(int count) {
  // Takes count raw bytes, at most what remains, and none for a negative count. They become
  // picture data only in the \pict group itself.
  const std::size_t n = std::min(in_.size() - pos_, static_cast<std::size_t>(std::max(0, count)));
  if (picture_ && G().dest == Dest::Picture) picture_->picture.data.append(in_.substr(pos_, n));
  pos_ += n;
}

// Turns the finished picture into a one-character run that carries it.
void Reader::FinishPicture() {
  // picture_ is cleared first, so each picture is finished once.
  std::unique_ptr<PictureBuilder> b = std::move(picture_);
  picture_depth_ = 0;
  RichPicture& p = b->picture;
  // A \pict with no known format, no data and no description adds nothing.
  if (p.kind == RichPicture::Kind::Other && p.data.empty() && p.description.empty()) return;
  // Display size in twips: the goal size, else the pixel size at 96 pixels per inch.
  if (p.goal_width <= 0) p.goal_width = p.pixel_width * 15;
  if (p.goal_height <= 0) p.goal_height = p.pixel_height * 15;
  // E.g. a 100-pixel width with no goal gives 1500 twips, and \picscalex50 makes that 750.
  p.goal_width = Clamp(static_cast<long long>(p.goal_width) * b->scale_x / 100, 0, kMaxTwips);
  p.goal_height = Clamp(static_cast<long long>(p.goal_height) * b->scale_y / 100, 0, kMaxTwips);
  // A picture whose enclosing group is not text, such as a field instruction, is dropped after
  // sizing.
  if (Skipping() || G().dest != Dest::Text) return;
  // The run is kObjectChar with the format in effect after the \pict group closed.
  para_.runs.push_back(TextRun{std::u16string(1, kObjectChar), CurrentFormat(),
                               std::make_shared<const RichPicture>(std::move(p))});
}

// Stores the paragraph's format and mark, then puts it into the table's pending cell or into
// blocks_.
void Reader::EndParagraph() {
  para_.format = G().para;
  para_.mark = CurrentFormat();
  if (G().in_table) {
    cell_paragraphs_.push_back(std::move(para_));
  } else {
    // The first paragraph outside the table closes any open row without taking the paragraph into
    // it.
    if (!row_cells_.empty() || !cell_paragraphs_.empty()) EndRow(false);
    blocks_.push_back(Block{std::move(para_), std::nullopt});
  }
  para_ = Paragraph();
}

// Ends the open paragraph, even when empty, as the last paragraph of a cell.
void Reader::EndCell() {
  para_.format = G().para;
  para_.mark = CurrentFormat();
  cell_paragraphs_.push_back(std::move(para_));
  para_ = Paragraph();
  PushCell();
}

// Makes the paragraphs read since the last cell one cell of the row.
void Reader::PushCell() {
  // Past the limit, the paragraphs are appended to the last cell instead of starting a new one.
  if (row_cells_.size() < kMaxCellsPerRow) {
    Cell cell;
    cell.paragraphs = std::move(cell_paragraphs_);
    row_cells_.push_back(std::move(cell));
  } else {
    std::vector<Paragraph>& last = row_cells_.back().paragraphs;
    last.insert(last.end(), cell_paragraphs_.begin(), cell_paragraphs_.end());
  }
  cell_paragraphs_.clear();
}

// Ends the row being read. Paragraphs ended inside the table but not closed by \cell form
// one more cell; so does the open paragraph when take_open_paragraph is set (a \row
// right after cell text), while text after the table stays outside it.
void Reader::EndRow(bool take_open_paragraph) {
  // A \row right after cell text with no \cell makes that text a cell.
  if (take_open_paragraph && !para_.runs.empty()) {
    EndCell();
  } else if (!cell_paragraphs_.empty()) {
    PushCell();
  }
  // A row with no cells adds no block.
  if (row_cells_.empty()) return;
  TableRow row = row_def_;
  row.cells.clear();
  int edge = row.left;
  for (std::size_t i = 0; i < row_cells_.size(); ++i) {
    Cell cell = i < cell_defs_.size() ? cell_defs_[i] : Cell();
    // Cells without a \cellx get an edge 1440 twips past the previous one. E.g. \trleft0 with
    // \cellx2000 and \cellx1500 gives edges 2000 and 2000, since an edge never moves back.
    const int wanted = i < cell_defs_.size() ? cell.right_edge : edge + 1440;
    // Edges only grow, so every cell has a width of zero or more.
    edge = std::clamp(wanted, edge, kMaxTwips);
    cell.right_edge = edge;
    cell.paragraphs = std::move(row_cells_[i].paragraphs);
    row.cells.push_back(std::move(cell));
  }
  row_cells_.clear();
  // A row block carries an empty paragraph beside the row.
  blocks_.push_back(Block{Paragraph(), std::move(row)});
}

}  // namespace

// A case-sensitive prefix test, so leading whitespace or a byte-order mark makes it false.
bool LooksLikeRtf(std::string_view bytes) { return bytes.starts_with("{\\rtf"); }

// Only the header can fail; any input that has it yields a document.
std::optional<RichDocument> ReadRtf(std::string_view rtf, std::string* error) {
  if (!LooksLikeRtf(rtf)) {
    if (error) *error = "not an RTF document (it does not start with {\\rtf)";
    return std::nullopt;
  }
  return Reader(rtf).Read();
}

}  // namespace ostrel
