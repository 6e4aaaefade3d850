/*
 * Reads rich-text items and exports them as RTF, working on the item's parsed RichDocument, whose
 * plain text is the one byte string that all cursors index. A cursor pairs a shared pointer to the
 * item data with a byte offset. Every range call first uses CursorsSpan to check that both cursors
 * belong to this item and lie in order within the text. GetText hands out a range in pieces cut by
 * PieceEnd, and both Export forms go through ExportWith, the filter form only once notes.ini
 * allows it.
 */
#include "platform/notesapi/lnrichtext.h"

#include <strings.h>

#include <algorithm>

#include "platform/notesapi/handles.h"
#include "platform/notesapi/installation.h"
#include "platform/notesapi/status.h"
#include "platform/notesapi/write_file.h"

namespace {

// The largest end of a piece starting at start that does not split a UTF-8 sequence.
std::size_t PieceEnd(const std::string& text, std::size_t start, std::size_t end) {
  // Example with a limit of 60,000: start 0 and end 70,000 give stop 60,000; if that byte is
  // inside a UTF-8 sequence, the loop backs up to the sequence's lead byte and the piece ends
  // before it.
  std::size_t stop = std::min(end, start + static_cast<std::size_t>(LNRICHTEXT_MAX_READ));
  if (stop >= end) return end;
  while (stop > start && (static_cast<unsigned char>(text[stop]) & 0xC0) == 0x80) --stop;
  return stop;
}

// Whether start and end are cursors of the item owner, in order, within its text of length bytes.
bool CursorsSpan(const LNRTCursor& start, const LNRTCursor& end, const lnapi::ItemData* owner,
                 std::size_t length) {
  // Owners are compared by pointer, so a cursor from another item is rejected even when that item
  // has the same text.
  return start.Owner() == owner && end.Owner() == owner && start.GetPosition() <= end.GetPosition() &&
         static_cast<std::size_t>(end.GetPosition()) <= length;
}

bool EqualsNoCase(const char* a, const char* b) { return ::strcasecmp(a, b) == 0; }

}  // namespace

LNRichText::LNRichText(const LNItem& item) {
  // Any other item leaves data_ null; every call then fails with LNERR_NULL_OBJECT or reports
  // length 0.
  if (item.Data() && item.Data()->row.type == LNITEMTYPE_RICHTEXT) data_ = item.Data();
}

LNINT LNRichText::GetTextLength() const { return data_ ? static_cast<LNINT>(data_->Rich().plain.size()) : 0; }

LNSTATUS LNRichText::GetCursor(LNRTCursor* start) const {
  if (!data_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (start == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  *start = LNRTCursor(data_, 0);
  return LNNOERROR;
}

LNSTATUS LNRichText::GetEndCursor(LNRTCursor* end) const {
  if (!data_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (end == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  *end = LNRTCursor(data_, static_cast<LNINT>(data_->Rich().plain.size()));
  return LNNOERROR;
}

LNSTATUS LNRichText::GetText(LNString* text, LNRTCursor* next) const {
  LNRTCursor start, end;
  if (LNSTATUS st = GetCursor(&start)) return st;
  if (LNSTATUS st = GetEndCursor(&end)) return st;
  return GetText(start, end, text, next);
}

LNSTATUS LNRichText::GetText(const LNRTCursor& start, const LNRTCursor& end, LNString* text,
                             LNRTCursor* next) const {
  if (!data_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (text == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  const lnapi::RichDocument& doc = data_->Rich();
  if (!CursorsSpan(start, end, data_.get(), doc.plain.size())) return lnapi::Fail(LNERR_INVALID_CURSOR);
  // from and to are copied before *next is written, which is what lets next point to start.
  const std::size_t from = static_cast<std::size_t>(start.GetPosition());
  const std::size_t to = static_cast<std::size_t>(end.GetPosition());
  const std::size_t stop = PieceEnd(doc.plain, from, to);
  text->Setup(doc.plain.data() + from, static_cast<LNINT>(stop - from));
  // next is set even when the range is complete, and then equals end.
  if (next) *next = LNRTCursor(data_, static_cast<LNINT>(stop));
  return stop < to ? LNWARN_TOO_MUCH_TEXT : LNNOERROR;
}

LNSTATUS LNRichText::Export(const LNString& file, const LNRTCursor& start, const LNRTCursor& end,
                            const LNString& format) const {
  return ExportWith(file, start, end, format, false);
}

LNSTATUS LNRichText::Export(const LNString& file, const LNString& filter, const LNRTCursor& start,
                            const LNRTCursor& end, const LNString& format) const {
  lnapi::Settings settings;
  if (LNSTATUS st = lnapi::LoadSettings(&settings)) return lnapi::Fail(st);
  // The filter name is compared ignoring ASCII case, so "NXRTF2.DLL" is accepted too.
  if (settings.rtfFilterDisabled || !EqualsNoCase(filter.GetBuf(), "nxrtf2.dll"))
    return lnapi::Fail(LNERR_EXPORT_FILTER);
  return ExportWith(file, start, end, format, true);
}

LNSTATUS LNRichText::ExportWith(const LNString& file, const LNRTCursor& start, const LNRTCursor& end,
                                const LNString& format, bool filter) const {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (!data_) return lnapi::Fail(LNERR_NULL_OBJECT);
  // Any ASCII case of "RTF" passes. The format and path are checked before the cursors, so a bad
  // format is reported even when the cursors are also bad.
  if (!EqualsNoCase(format.GetBuf(), "RTF")) return lnapi::Fail(LNERR_EXPORT_FORMAT);
  if (file.IsNull()) return lnapi::Fail(LNERR_INVALID_PATH);
  const lnapi::RichDocument& doc = data_->Rich();
  if (!CursorsSpan(start, end, data_.get(), doc.plain.size())) return lnapi::Fail(LNERR_INVALID_CURSOR);
  const std::string rtf = lnapi::ExportRtf(doc, static_cast<std::size_t>(start.GetPosition()),
                                           static_cast<std::size_t>(end.GetPosition()), filter);
  if (!lnapi::WriteWholeFile(file.GetBuf(), rtf)) return lnapi::Fail(LNERR_FILE_WRITE);
  return LNNOERROR;
}
