/*
 * Implements note handles over a lnapi::NoteState that every copy of a handle shares, whose mutex
 * guards the open flag and the item list. Open fills the list once through LoadNoteState,
 * RefreshObjectFromNoteHandle reloads it and Close empties it, so item queries see the items of
 * the last load. Lookup by name is a linear scan that ignores ASCII case. GetItem and the array
 * getters bind LNItem objects to the shared item data rather than copying values, and
 * LNMailMessage reads its date through the same GetItem path.
 */
#include "platform/notesapi/lnnote.h"

#include <strings.h>

#include "platform/notesapi/handles.h"
#include "platform/notesapi/status.h"

namespace {

// Returns the first item in stored order whose name matches ignoring ASCII case, so of "Body" and
// "BODY" the earlier wins; null when none matches. Callers hold the note's mutex.
std::shared_ptr<lnapi::ItemData> Find(const lnapi::NoteState& state, const LNString& name) {
  for (const auto& item : state.items)
    if (::strcasecmp(item->row.name.c_str(), name.GetBuf()) == 0) return item;
  return nullptr;
}

}  // namespace

LNSTATUS LNNote::Open(LNINT) {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  std::lock_guard lock(state_->mutex);
  // A second Open does nothing and does not reload; RefreshObjectFromNoteHandle is the way to read
  // the note again.
  if (state_->open) return LNNOERROR;
  if (LNSTATUS st = lnapi::LoadNoteState(*state_)) return lnapi::Fail(st);
  // Set only after a successful load, so a failed Open leaves the note closed.
  state_->open = true;
  return LNNOERROR;
}

LNSTATUS LNNote::Close() {
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  std::lock_guard lock(state_->mutex);
  state_->open = false;
  // With the items dropped, HasItem and GetItemType find nothing until the next Open.
  state_->items.clear();
  return LNNOERROR;
}

LNBOOL LNNote::IsOpen() const {
  if (!state_) return FALSE;
  std::lock_guard lock(state_->mutex);
  return state_->open ? TRUE : FALSE;
}

LNNOTEID LNNote::GetNoteID() const { return state_ ? state_->id : 0; }

LNSTATUS LNNote::GetUniversalID(LNUNID* unid) const {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (unid == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  if (LNSTATUS st = state_->store->NoteUnid(state_->id, unid)) return lnapi::Fail(st);
  return LNNOERROR;
}

LNBOOL LNNote::HasItem(const LNString& name) const {
  if (!state_) return FALSE;
  std::lock_guard lock(state_->mutex);
  return Find(*state_, name) ? TRUE : FALSE;
}

LNSTATUS LNNote::GetItem(const LNString& name, LNItem* item) const {
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (item == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::shared_ptr<lnapi::ItemData> data;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->open) return lnapi::Fail(LNERR_NOTE_NOT_OPEN);
    data = Find(*state_, name);
  }
  // The lock is released before the type check and Bind; the shared_ptr keeps the item data alive
  // even if Close runs in between.
  if (!data) return lnapi::Fail(LNERR_ITEM_NOT_FOUND);
  // Nothing is bound on a type mismatch, so *item keeps what it held before.
  if (!item->Accepts(data->row.type)) return lnapi::Fail(LNERR_ITEM_WRONG_TYPE);
  item->Bind(std::move(data));
  return LNNOERROR;
}

LNITEMTYPE LNNote::GetItemType(const LNString& name) const {
  if (!state_) return LNITEMTYPE_NONE;
  std::lock_guard lock(state_->mutex);
  const auto data = Find(*state_, name);
  return data ? data->row.type : LNITEMTYPE_NONE;
}

LNSTATUS LNNote::GetItems(LNItemArray* items) const {
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (items == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::lock_guard lock(state_->mutex);
  if (!state_->open) return lnapi::Fail(LNERR_NOTE_NOT_OPEN);
  items->Clear();
  for (const auto& data : state_->items) {
    LNItem item;
    item.Bind(data);
    items->Append(item);
  }
  return LNNOERROR;
}

LNSTATUS LNNote::GetAttachments(LNItemArray* attachments) const {
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (attachments == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::lock_guard lock(state_->mutex);
  if (!state_->open) return lnapi::Fail(LNERR_NOTE_NOT_OPEN);
  attachments->Clear();
  auto append = [attachments](const std::shared_ptr<lnapi::ItemData>& data) {
    LNItem item;
    item.Bind(data);
    attachments->Append(item);
  };
  for (const auto& data : state_->items)
    if (data->row.type == LNITEMTYPE_ATTACHMENT) append(data);
  // Attachments of the MIME conversion come after the stored attachment items.
  if (state_->mime)
    for (const auto& data : state_->mime->Attachments()) append(data);
  return LNNOERROR;
}

LNINT LNNote::GetSize() const {
  if (!state_) return 0;
  std::lock_guard lock(state_->mutex);
  return state_->size;
}

LNSTATUS LNNote::RefreshObjectFromNoteHandle() {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  std::lock_guard lock(state_->mutex);
  if (!state_->open) return lnapi::Fail(LNERR_NOTE_NOT_OPEN);
  if (LNSTATUS st = lnapi::LoadNoteState(*state_)) return lnapi::Fail(st);
  return LNNOERROR;
}

LNSTATUS LNMailMessage::GetDateSent(LNDatetime* sent) const {
  if (sent == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  LNDatetimes posted;
  // GetItem has already reported its failure through Fail, so the status is passed on unchanged.
  if (LNSTATUS st = GetItem("PostedDate", &posted)) return st;
  if (posted.GetCount() == 0) return lnapi::Fail(LNERR_ITEM_NOT_FOUND);
  *sent = posted[0];
  return LNNOERROR;
}
