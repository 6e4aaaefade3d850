// Rich text items (type 1) and cursors into them.
//
// The value is DXL rich-text markup (see docs/notes-database-format.md). Positions are byte
// offsets into the item's plain text; a cursor belongs to one item value (and its copies).
//
// Plain text: paragraphs joined by CR LF; a line break is CR LF, a tab is TAB; each table
// cell's paragraphs follow one another in row order; pictures and attachment icons give no
// text. One GetText call returns at most LNRICHTEXT_MAX_READ bytes (60,000); when more text
// remains it returns LNWARN_TOO_MUCH_TEXT (0xD000014F, never raised) with the first piece and
// the cursor after it, and the piecewise form reads on from there.
//
// Export writes RTF (7-bit, every character beyond ASCII as \'hh or \uN?):
//   Export(file, start, end, "RTF")                 the API's own export: paragraphs and
//                                                    character formatting (bold, italic,
//                                                    underline, strike-through, size);
//   Export(file, "nxrtf2.dll", start, end, "RTF")   the filter export, adding fonts, colours,
//                                                    alignment, tables, links and pictures.
// The filter export fails with LNERR_EXPORT_FILTER (raised under throw-all-errors) when
// notes.ini has DisableRTFFilter=1 or another filter name is given. Line ends in the written
// file never matter to its meaning, so readers may drop them.
#pragma once

#include <memory>

#include "platform/notesapi/lnitem.h"

class LNRTCursor {
 public:
  LNRTCursor() = default;
  LNBOOL IsNull() const { return owner_ ? FALSE : TRUE; }
  LNINT GetPosition() const { return position_; }

  // Internal.
  LNRTCursor(std::shared_ptr<lnapi::ItemData> owner, LNINT position)
      : owner_(std::move(owner)), position_(position) {}
  const lnapi::ItemData* Owner() const { return owner_.get(); }

 private:
  std::shared_ptr<lnapi::ItemData> owner_;
  LNINT position_ = 0;
};

class LNRichText : public LNItem {
 public:
  LNRichText() = default;
  LNRichText(const LNItem& item);  // NOLINT: null unless item is rich text
  bool Accepts(LNITEMTYPE type) const override { return type == LNITEMTYPE_RICHTEXT; }

  LNSTATUS GetCursor(LNRTCursor* start) const;   // the start of the text
  LNSTATUS GetEndCursor(LNRTCursor* end) const;  // the end of the text

  // The text from the start: 0 when it is complete, LNWARN_TOO_MUCH_TEXT with the first
  // piece otherwise; *next (when given) is set after the returned text.
  LNSTATUS GetText(LNString* text, LNRTCursor* next = nullptr) const;
  // The text from start to end, at most one piece; statuses and *next as above. next may
  // point to start.
  LNSTATUS GetText(const LNRTCursor& start, const LNRTCursor& end, LNString* text,
                   LNRTCursor* next = nullptr) const;
  // Length of the whole plain text in bytes.
  LNINT GetTextLength() const;

  LNSTATUS Export(const LNString& file, const LNRTCursor& start, const LNRTCursor& end,
                  const LNString& format) const;
  LNSTATUS Export(const LNString& file, const LNString& filter, const LNRTCursor& start,
                  const LNRTCursor& end, const LNString& format) const;

 private:
  LNSTATUS ExportWith(const LNString& file, const LNRTCursor& start, const LNRTCursor& end,
                      const LNString& format, bool filter) const;
};
