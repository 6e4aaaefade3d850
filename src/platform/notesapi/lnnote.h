// Notes (documents) of a database: LNNote, LNDocument and LNMailMessage.
//
// A note handle comes from LNDatabase::GetDocument or LNVFEntry::GetDocument unopened; Open
// reads all its items (attachment contents stay in the database until Detach). Copies share
// one note. Item names are compared without regard to ASCII case, as in Notes.
#pragma once

#include <memory>

#include "platform/notesapi/lnitem.h"
#include "platform/notesapi/lnstring.h"
#include "platform/notesapi/unid.h"

namespace lnapi {
struct NoteState;
}

class LNNote {
 public:
  LNNote() = default;
  virtual ~LNNote() = default;

  LNBOOL IsNull() const { return state_ ? FALSE : TRUE; }
  LNSTATUS Open(LNINT options = 0);
  LNSTATUS Close();
  LNBOOL IsOpen() const;
  LNNOTEID GetNoteID() const;
  // The note's universal ID, the same in every replica and export of the document (the note
  // need not be open); the null UNID for a note stored without one.
  LNSTATUS GetUniversalID(LNUNID* unid) const;

  // The note must be open for these.
  LNBOOL HasItem(const LNString& name) const;
  // Binds *item to the named item. LNERR_ITEM_NOT_FOUND, or LNERR_ITEM_WRONG_TYPE when
  // *item's class cannot hold the item's type (for example LNText for a rich-text item).
  LNSTATUS GetItem(const LNString& name, LNItem* item) const;
  // The item's type code, LNITEMTYPE_NONE when the note has no such item (never fails).
  LNITEMTYPE GetItemType(const LNString& name) const;
  LNSTATUS GetItems(LNItemArray* items) const;
  // The "$FILE" attachment items in stored order (an empty array when there are none).
  LNSTATUS GetAttachments(LNItemArray* attachments) const;
  // Size of the note in bytes (items and attachments), as stored.
  LNINT GetSize() const;
  // Reads the note again from its database.
  LNSTATUS RefreshObjectFromNoteHandle();

  // Internal.
  explicit LNNote(std::shared_ptr<lnapi::NoteState> state) : state_(std::move(state)) {}

 protected:
  std::shared_ptr<lnapi::NoteState> state_;
};

class LNDocument : public LNNote {
 public:
  using LNNote::LNNote;
  LNDocument() = default;
};

class LNDatetime;

// A mail view of a document.
class LNMailMessage : public LNDocument {
 public:
  LNMailMessage() = default;
  LNMailMessage(const LNDocument& doc) : LNDocument(doc) {}  // NOLINT
  // The first value of "PostedDate". LNERR_ITEM_NOT_FOUND for a message never sent.
  LNSTATUS GetDateSent(LNDatetime* sent) const;
};
