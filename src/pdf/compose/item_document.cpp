#include "pdf/compose/item_document.h"

#include <algorithm>

#include "platform/richedit/rtf_reader.h"

namespace ostrel {

namespace {

// Plain text (a text body, a contact's header) is set in the header table's family and size,
// Arial 11 point, so that a page reads as one document.
CharFormat PlainTextFormat() {
  CharFormat format;
  format.font = u"Arial";
  format.half_points = 22;
  return format;
}

RichDocument LoadBody(std::string_view body, int kind) {
  if (kind == kPlainTextKind) return LoadUtf16Text(body, PlainTextFormat());
  auto document = ReadRtf(body);
  return document ? std::move(*document) : RichDocument();
}

// Inserts the header at the start; returns how many positions it took.
std::size_t InsertHeader(RichDocument& document, std::u16string_view header) {
  const std::size_t before = document.Length();
  if (header.substr(0, 5) == u"{\\rtf") {
    std::string bytes;
    bytes.reserve(header.size());
    for (char16_t c : header) bytes.push_back(static_cast<char>(c));  // single-byte text
    if (auto rtf = ReadRtf(bytes)) document.Insert(0, *rtf);
  } else if (!header.empty()) {
    document.InsertText(0, header, PlainTextFormat());
  }
  return document.Length() - before;
}

bool HasLinks(const Paragraph& paragraph) {
  return std::any_of(paragraph.runs.begin(), paragraph.runs.end(),
                     [](const TextRun& run) { return !run.format.link.empty(); });
}

}  // namespace

std::u16string JoinHeaderLines(std::u16string_view content) {
  std::u16string joined(content);
  joined.erase(std::remove(joined.begin(), joined.end(), u'\n'), joined.end());
  return joined;
}

RichDocument ComposeItemDocument(std::string_view body, int kind, std::u16string_view header) {
  RichDocument document = LoadBody(body, kind);
  const std::size_t header_length = InsertHeader(document, header);
  if (kind == kPlainTextKind) {
    document.SetColor(header_length, document.Length(), RichColor{0, 0, 0});
    document.SetBold(header_length, document.Length(), false);
  }
  return document;
}

bool HasLinks(const RichDocument& document) {
  for (const Block& block : document.Blocks()) {
    if (!block.row) {
      if (HasLinks(block.paragraph)) return true;
      continue;
    }
    for (const Cell& cell : block.row->cells)
      if (std::any_of(cell.paragraphs.begin(), cell.paragraphs.end(),
                      [](const Paragraph& p) { return HasLinks(p); }))
        return true;
  }
  return false;
}

}  // namespace ostrel
