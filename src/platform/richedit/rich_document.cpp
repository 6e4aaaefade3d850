/*
 * Holds the document as blocks, each either a paragraph of formatted runs or a table row whose
 * cells hold paragraphs, and maps flat UTF-16 positions onto them. Length, GetText, Insert and the
 * selection edits all walk the blocks in order and count one position for every paragraph, cell
 * and row mark, so these counts must agree. The constructor normalizes runs and makes sure the
 * document ends with a plain paragraph, which the clamping of positions relies on. Each edit bumps
 * the revision.
 */
#include "platform/richedit/rich_document.h"

#include <algorithm>
#include <utility>

namespace ostrel {

namespace {

// Picture runs never merge, so each keeps its one U+FFFC tied to its own picture.
bool CanMerge(const TextRun& a, const TextRun& b) { return !a.picture && !b.picture && a.format == b.format; }

// Joins neighbouring runs of the same format and drops empty text runs.
void Normalize(std::vector<TextRun>& runs) {
  std::vector<TextRun> out;
  out.reserve(runs.size());
  for (TextRun& run : runs) {
    // Empty runs are dropped before the merge test, so the runs on both sides of an empty one can
    // join: bold "ab", "", bold "c" become bold "abc".
    if (run.text.empty()) continue;
    if (!out.empty() && CanMerge(out.back(), run)) {
      out.back().text += run.text;
    } else {
      out.push_back(std::move(run));
    }
  }
  runs = std::move(out);
}

void AppendRuns(std::vector<TextRun>& to, const std::vector<TextRun>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Splits a paragraph's runs at a text offset: runs before and from the offset.
std::pair<std::vector<TextRun>, std::vector<TextRun>> SplitRuns(const std::vector<TextRun>& runs,
                                                                std::size_t offset) {
  std::vector<TextRun> before, after;
  std::size_t at = 0;
  for (const TextRun& run : runs) {
    const std::size_t end = at + run.text.size();
    // A run ending at offset goes wholly before and one starting there wholly after, so only a run
    // that straddles it is cut: "abc", "de" at 4 give "abc", "d" and "e".
    if (end <= offset) {
      before.push_back(run);
    } else if (at >= offset) {
      after.push_back(run);
    } else {
      TextRun head = run, tail = run;
      head.text = run.text.substr(0, offset - at);
      tail.text = run.text.substr(offset - at);
      before.push_back(std::move(head));
      after.push_back(std::move(tail));
    }
    at = end;
  }
  return {std::move(before), std::move(after)};
}

// Applies change to the part of the paragraph's runs in [start, end) (paragraph offsets).
template <typename F>
void ChangeRuns(Paragraph& para, std::size_t start, std::size_t end, F& change) {
  std::vector<TextRun> out;
  std::size_t at = 0;
  for (const TextRun& run : para.runs) {
    const std::size_t run_end = at + run.text.size();
    const std::size_t s = std::clamp(start, at, run_end);
    const std::size_t e = std::clamp(end, at, run_end);
    if (s == e) {
      out.push_back(run);
    } else {
      TextRun head = run, mid = run, tail = run;
      head.text = run.text.substr(0, s - at);
      mid.text = run.text.substr(s - at, e - s);
      tail.text = run.text.substr(e - at);
      // Only the middle piece changes; Normalize below removes empty head or tail pieces and joins
      // pieces that now match their neighbours.
      change(mid.format);
      out.push_back(std::move(head));
      out.push_back(std::move(mid));
      out.push_back(std::move(tail));
    }
    at = run_end;
  }
  Normalize(out);
  para.runs = std::move(out);
}

void AppendParagraphText(std::u16string& out, const Paragraph& para) {
  for (const TextRun& run : para.runs) out += run.text;
}

// Plain text as paragraphs: CR LF, LF and a lone CR each end one.
std::vector<Block> PlainTextBlocks(std::u16string_view text, const CharFormat& format) {
  // Starts with one paragraph and opens another at each line end, so "a\r\nb\n" gives "a", "b" and
  // an empty last paragraph; a run is made only at the first character.
  std::vector<Block> blocks(1);
  blocks.back().paragraph.mark = format;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      blocks.emplace_back();
      blocks.back().paragraph.mark = format;
      continue;
    }
    std::vector<TextRun>& runs = blocks.back().paragraph.runs;
    if (runs.empty()) runs.push_back(TextRun{u"", format, nullptr});
    runs.back().text.push_back(c);
  }
  return blocks;
}

}  // namespace

std::size_t Paragraph::TextLength() const {
  std::size_t n = 0;
  for (const TextRun& run : runs) n += run.text.size();
  return n;
}

std::size_t RowLength(const TableRow& row) {
  // One position for the row mark, plus each paragraph's text and its mark: cells "ab" and "" give
  // 1 + 3 + 1 = 5, matching GetText's "ab\t\t\r".
  std::size_t n = 1;
  for (const Cell& cell : row.cells) {
    for (const Paragraph& para : cell.paragraphs) n += para.TextLength() + 1;
  }
  return n;
}

std::size_t BlockLength(const Block& block) {
  return block.row ? RowLength(*block.row) : block.paragraph.TextLength() + 1;
}

RichDocument::RichDocument() : RichDocument(std::vector<Block>()) {}

RichDocument::RichDocument(std::vector<Block> blocks) : blocks_(std::move(blocks)) {
  for (Block& block : blocks_) {
    if (block.row) {
      for (Cell& cell : block.row->cells) {
        // Every cell needs a paragraph so that it adds a mark to the positions and the text.
        if (cell.paragraphs.empty()) cell.paragraphs.emplace_back();
        for (Paragraph& para : cell.paragraphs) Normalize(para.runs);
      }
    } else {
      Normalize(block.paragraph.runs);
    }
  }
  // A final plain paragraph keeps Length() at least 1, so Length() - 1 cannot wrap.
  if (blocks_.empty() || blocks_.back().row) blocks_.emplace_back();
}

std::size_t RichDocument::Length() const {
  std::size_t n = 0;
  for (const Block& block : blocks_) n += BlockLength(block);
  return n;
}

std::u16string RichDocument::GetText() const {
  std::u16string out;
  for (const Block& block : blocks_) {
    if (!block.row) {
      AppendParagraphText(out, block.paragraph);
      out.push_back(kParagraphMark);
      continue;
    }
    for (const Cell& cell : block.row->cells) {
      for (std::size_t i = 0; i < cell.paragraphs.size(); ++i) {
        AppendParagraphText(out, cell.paragraphs[i]);
        out.push_back(i + 1 < cell.paragraphs.size() ? kParagraphMark : u'\t');
      }
    }
    out.push_back(kParagraphMark);
  }
  return out;
}

void RichDocument::Insert(std::size_t pos, const RichDocument& other) {
  // pos is clamped to the last position, the final paragraph's mark, so the walk below always
  // stops inside blocks_.
  std::size_t index = 0, offset = std::min(pos, Length() - 1);
  while (BlockLength(blocks_[index]) <= offset) offset -= BlockLength(blocks_[index++]);
  // A row is treated as an empty paragraph, so nothing is split and the content goes in front of
  // it.
  if (blocks_[index].row) offset = 0;

  const Paragraph here = blocks_[index].row ? Paragraph() : blocks_[index].paragraph;
  auto [before, after] = SplitRuns(here.runs, offset);

  std::vector<Block> made;
  Paragraph current;
  current.format = here.format;
  current.runs = std::move(before);
  const std::vector<Block>& in = other.blocks_;
  // Every block of other but its final paragraph. The first plain paragraph joins the text before
  // the caret and takes that paragraph's format and mark. For example, inserting "X\rY" at 2 in
  // "abcd" gives "abX" with X's format, then "Ycd".
  for (std::size_t i = 0; i + 1 < in.size(); ++i) {
    if (in[i].row) {
      // Text before the caret becomes its own paragraph ahead of an inserted row; when there is
      // none, no empty paragraph is made.
      if (!current.runs.empty()) {
        made.push_back(Block{std::move(current), std::nullopt});
        current = Paragraph();
      }
      made.push_back(in[i]);
    } else {
      AppendRuns(current.runs, in[i].paragraph.runs);
      current.format = in[i].paragraph.format;
      current.mark = in[i].paragraph.mark;
      Normalize(current.runs);
      made.push_back(Block{std::move(current), std::nullopt});
      current = Paragraph();
    }
  }
  // Other's final paragraph joins the text after the caret and keeps the format and mark of the
  // paragraph that was split.
  AppendRuns(current.runs, in.back().paragraph.runs);
  AppendRuns(current.runs, after);
  current.format = here.format;
  current.mark = here.mark;
  Normalize(current.runs);

  if (blocks_[index].row) {
    // The text after the caret is the row itself, which stays in place after the content.
    if (!current.runs.empty()) made.push_back(Block{std::move(current), std::nullopt});
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(index), made.begin(), made.end());
  } else {
    made.push_back(Block{std::move(current), std::nullopt});
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(index));
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(index), made.begin(), made.end());
  }
  ++revision_;
}

void RichDocument::InsertText(std::size_t pos, std::u16string_view text) {
  // The inserted text takes the format of the character before the caret, or of the first
  // character of its paragraph.
  CharFormat format;
  std::size_t offset = std::min(pos, Length() - 1);
  for (const Block& block : blocks_) {
    const std::size_t len = BlockLength(block);
    if (offset < len) {
      if (!block.row) {
        std::size_t at = 0;
        // Stops at the first run whose end reaches offset, the one holding the character before
        // the caret. With runs "ab" bold and "cd" plain, offset 2 takes bold and offset 3 plain;
        // an empty paragraph or a row keeps the default.
        for (const TextRun& run : block.paragraph.runs) {
          format = run.format;
          at += run.text.size();
          if (at >= offset) break;
        }
      }
      break;
    }
    offset -= len;
  }
  format.link.clear();  // text typed beside a link is not part of it
  InsertText(pos, text, format);
}

void RichDocument::InsertText(std::size_t pos, std::u16string_view text, const CharFormat& format) {
  Insert(pos, RichDocument(PlainTextBlocks(text, format)));
}

template <typename F>
void RichDocument::ForEachRunIn(std::size_t start, std::size_t end, F&& change) {
  std::size_t at = 0;
  // at is the position where each visited paragraph starts, and each paragraph spans its length
  // plus one mark: for paragraphs "ab" and "cd", SetBold(1, 4) changes [1, 2) of the first and [0,
  // 1) of the second.
  auto visit = [&](Paragraph& para) {
    const std::size_t len = para.TextLength();
    if (start < at + len && end > at) {
      ChangeRuns(para, start > at ? start - at : 0, std::min(end - at, len), change);
    }
    at += len + 1;
  };
  for (Block& block : blocks_) {
    if (at >= end) break;
    if (!block.row) {
      visit(block.paragraph);
      continue;
    }
    for (Cell& cell : block.row->cells) {
      for (Paragraph& para : cell.paragraphs) visit(para);
    }
    ++at;  // the row mark
  }
  ++revision_;
}

void RichDocument::SetColor(std::size_t start, std::size_t end, RichColor color) {
  ForEachRunIn(start, end, [color](CharFormat& f) { f.color = color; });
}

void RichDocument::SetBold(std::size_t start, std::size_t end, bool bold) {
  ForEachRunIn(start, end, [bold](CharFormat& f) { f.bold = bold; });
}

RichDocument LoadUtf16Text(std::string_view bytes, const CharFormat& format) {
  std::size_t i = 0;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    i = 2;
  }
  std::u16string text;
  text.reserve(bytes.size() / 2);
  // Reads little-endian pairs and needs both bytes of each, so an odd last byte is skipped;
  // surrogate pairs stay two units, as positions count them.
  for (; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return RichDocument(PlainTextBlocks(text, format));
}

}  // namespace ostrel
