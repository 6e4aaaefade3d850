/*
 * Implements view, folder and entry handles over a lnapi::ViewState that copies share and its
 * mutex guards. Open asks the store once for the view's note IDs and keeps them together with a
 * damaged flag. GetEntry and operator[] wrap one ID with the store in an LNVFEntry, and that
 * entry's GetDocument builds a fresh, unopened NoteState for the note.
 */
#include "platform/notesapi/lnviewfolder.h"

#include "platform/notesapi/handles.h"
#include "platform/notesapi/status.h"

LNSTATUS LNVFEntry::GetDocument(LNDocument* doc) const {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (!store_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (doc == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  // Note ID 0 marks an entry that names no possible note, so no document is made for it.
  if (noteId_ == 0) return lnapi::Fail(LNERR_ENTRY_CORRUPT);
  auto state = std::make_shared<lnapi::NoteState>();
  state->store = store_;
  state->id = noteId_;
  *doc = LNDocument(std::move(state));
  return LNNOERROR;
}

LNSTATUS LNViewFolder::Open(LNINT) {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  std::lock_guard lock(state_->mutex);
  // A repeated Open does not read again; it returns the first read's warning again.
  if (state_->open) return state_->damaged ? LNWARN_VIEW_DAMAGED : LNNOERROR;
  const LNSTATUS st = state_->store->ViewEntries(state_->row.id, &state_->entries);
  // A warning from ViewEntries still opens the view with the entries it read; only an error leaves
  // it closed.
  if (st != LNNOERROR && !LNIsWarning(st)) return lnapi::Fail(st);
  state_->open = true;
  // Only LNWARN_VIEW_DAMAGED marks damage; the status is returned without Fail, whether or not it
  // is a warning.
  state_->damaged = st == LNWARN_VIEW_DAMAGED;
  return st;
}

LNSTATUS LNViewFolder::Close() {
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  std::lock_guard lock(state_->mutex);
  state_->open = false;
  state_->entries.clear();
  return LNNOERROR;
}

LNBOOL LNViewFolder::IsOpen() const {
  if (!state_) return FALSE;
  std::lock_guard lock(state_->mutex);
  return state_->open ? TRUE : FALSE;
}

LNBOOL LNViewFolder::IsFolder() const { return state_ && state_->row.isFolder ? TRUE : FALSE; }

LNBOOL LNViewFolder::IsDamaged() const {
  if (!state_) return FALSE;
  std::lock_guard lock(state_->mutex);
  return state_->damaged ? TRUE : FALSE;
}

LNString LNViewFolder::GetName() const { return state_ ? LNString(state_->row.name) : LNString(); }

LNBOOL LNViewFolder::IsNameRepaired() const { return state_ && state_->row.nameRepaired ? TRUE : FALSE; }

LNINT LNViewFolder::GetEntryCount() const {
  if (!state_) return 0;
  std::lock_guard lock(state_->mutex);
  if (state_->open) return static_cast<LNINT>(state_->entries.size());
  LNINT count = 0;
  // When the view is closed the count comes from the store: with a warning that count is used,
  // while an error is reported and gives 0.
  if (LNSTATUS st = state_->store->CountEntries(state_->row.id, &count);
      st != LNNOERROR && !LNIsWarning(st)) {
    lnapi::Fail(st);
    return 0;
  }
  return count;
}

LNSTATUS LNViewFolder::GetEntry(LNINT index, LNVFEntry* entry) const {
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (entry == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::lock_guard lock(state_->mutex);
  if (!state_->open) return lnapi::Fail(LNERR_VIEW_NOT_OPEN);
  if (index < 0 || static_cast<std::size_t>(index) >= state_->entries.size())
    return lnapi::Fail(LNERR_INDEX_OUT_OF_RANGE);
  *entry = LNVFEntry(state_->store, state_->entries[static_cast<std::size_t>(index)]);
  return LNNOERROR;
}

LNVFEntry LNViewFolder::operator[](LNINT index) const {
  LNVFEntry entry;
  // The status is dropped; on failure the default null entry is returned.
  GetEntry(index, &entry);
  return entry;
}

LNViewFolder LNViewFolderArray::operator[](LNINT index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= views_.size()) {
    lnapi::Fail(LNERR_INDEX_OUT_OF_RANGE);
    // An index out of range is reported and gives a null view.
    return LNViewFolder();
  }
  return views_[static_cast<std::size_t>(index)];
}
