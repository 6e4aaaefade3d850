// Views and folders of a database, their entries, and the array of all of them.
//
// LNDatabase::GetViewFolders and GetViewFolder give unopened handles whose name and kind are
// known; Open reads the entries (note IDs in the view's stored order). Copies share one view.
#pragma once

#include <memory>
#include <vector>

#include "platform/notesapi/lnnote.h"
#include "platform/notesapi/lnstring.h"

namespace lnapi {
struct ViewState;
class Store;
}  // namespace lnapi

class LNVFEntry {
 public:
  LNVFEntry() = default;
  LNBOOL IsNull() const { return store_ ? FALSE : TRUE; }
  // The entry's note ID; 0 when the stored entry names no possible note (see GetDocument).
  LNNOTEID GetNoteID() const { return noteId_; }
  // An unopened handle on the entry's document; LNERR_ENTRY_CORRUPT for an entry whose stored
  // note ID is no possible note ID (not a number from 1 to 2^32 - 1), which is never taken for
  // another note.
  LNSTATUS GetDocument(LNDocument* doc) const;

  // Internal.
  LNVFEntry(std::shared_ptr<lnapi::Store> store, LNNOTEID id) : store_(std::move(store)), noteId_(id) {}

 private:
  std::shared_ptr<lnapi::Store> store_;
  LNNOTEID noteId_ = 0;
};

class LNViewFolder {
 public:
  LNViewFolder() = default;
  LNBOOL IsNull() const { return state_ ? FALSE : TRUE; }
  // Reads the entries. When part of the stored entry list is damaged, the entries that can be
  // read are there and Open returns the warning LNWARN_VIEW_DAMAGED (never raised); IsDamaged
  // then says so until the next Open.
  LNSTATUS Open(LNINT options = 0);
  LNSTATUS Close();
  LNBOOL IsOpen() const;
  LNBOOL IsFolder() const;
  // Beyond the real API: TRUE when the last Open could not read every entry.
  LNBOOL IsDamaged() const;
  // The name; nested folders use "\" between levels ("Projects\2009"). A stored name that is
  // not readable text (invalid UTF-8, a NUL inside, no name) comes with each bad byte as U+FFFD;
  // GetViewFolder finds the view by that name.
  LNString GetName() const;
  // Beyond the real API: TRUE when GetName is such a repaired name.
  LNBOOL IsNameRepaired() const;
  // Number of entries (read from the database when the view is not open; of the readable
  // entries when some are damaged).
  LNINT GetEntryCount() const;
  // Entry 0 .. count - 1 of the open view. LNERR_VIEW_NOT_OPEN, LNERR_INDEX_OUT_OF_RANGE.
  LNSTATUS GetEntry(LNINT index, LNVFEntry* entry) const;
  // As GetEntry; a null entry on failure when throw-all-errors is off.
  LNVFEntry operator[](LNINT index) const;

  // Internal.
  explicit LNViewFolder(std::shared_ptr<lnapi::ViewState> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<lnapi::ViewState> state_;
};

class LNViewFolderArray {
 public:
  LNINT GetCount() const { return static_cast<LNINT>(views_.size()); }
  LNViewFolder operator[](LNINT index) const;
  void Append(const LNViewFolder& view) { views_.push_back(view); }
  void Clear() { views_.clear(); }

 private:
  std::vector<LNViewFolder> views_;
};
