// The Notes stand-in's rich-text reader: any bytes as a rich-text item's DXL markup, read
// strictly or, when not well-formed, leniently. Either way it gives a plain text that the
// piecewise read returns whole, paragraph ranges inside it, and two 7-bit RTF exports (of the
// whole text and of a part) that the rich edit reader accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/notesapi/handles.h"
#include "platform/notesapi/lnrichtext.h"
#include "platform/notesapi/richtext_model.h"
#include "platform/richedit/rtf_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckParagraph(const lnapi::RichParagraph& p, std::size_t plainSize) {
  Check(p.start <= p.end && p.end <= plainSize);
  for (const lnapi::RichInline& in : p.inlines) Check(in.offset >= p.start && in.offset <= p.end);
}

// Reads the whole plain text through the API, one piece at a time.
std::string ReadPieces(const LNRichText& rt) {
  LNRTCursor cursor, end;
  Check(rt.GetCursor(&cursor) == LNNOERROR && rt.GetEndCursor(&end) == LNNOERROR);
  std::string text;
  for (;;) {
    LNString piece;
    const LNSTATUS st = rt.GetText(cursor, end, &piece, &cursor);
    Check(st == LNNOERROR || st == LNWARN_TOO_MUCH_TEXT);
    text += piece.Native();
    if (st == LNNOERROR) return text;
    Check(piece.GetBufLength() > 0);
  }
}

void CheckExport(const lnapi::RichDocument& doc, std::size_t start, std::size_t end, bool full) {
  const std::string rtf = lnapi::ExportRtf(doc, start, end, full);
  for (unsigned char c : rtf) Check(c < 0x80);
  Check(ostrel::ReadRtf(rtf).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto item = std::make_shared<lnapi::ItemData>();
  item->row.name = "Body";
  item->row.type = LNITEMTYPE_RICHTEXT;
  item->row.value.assign(reinterpret_cast<const char*>(data), size);
  LNItem bound;
  bound.Bind(item);
  const LNRichText rt(bound);
  // Markup that is not well-formed is read leniently: every input gives a document.
  const lnapi::RichDocument& doc = item->Rich();
  const std::size_t length = doc.plain.size();
  Check(rt.GetTextLength() == static_cast<LNINT>(length));
  for (const lnapi::RichBlock& b : doc.blocks) {
    if (!b.isTable) CheckParagraph(b.paragraph, length);
    for (const lnapi::RichRow& r : b.rows)
      for (const lnapi::RichCell& c : r.cells)
        for (const lnapi::RichParagraph& p : c.paragraphs) CheckParagraph(p, length);
  }
  Check(ReadPieces(rt) == doc.plain);
  for (bool full : {false, true}) {
    CheckExport(doc, 0, length, full);
    CheckExport(doc, length / 3, length - length / 4, full);
  }
  return 0;
}
