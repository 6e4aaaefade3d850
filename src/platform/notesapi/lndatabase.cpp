/*
 * Every LNDatabase method works on a DatabaseState that its copies share, whose mutex guards the
 * store pointer. Open creates that store once and Close resets it. Readers call OpenStore, which
 * copies the store's shared_ptr under the lock and then works on that copy without the lock, so
 * views and documents built from it keep the store alive after Close. Public methods pass failing
 * statuses through lnapi::Fail, while OpenStore returns them bare and leaves that to its callers.
 */
#include "platform/notesapi/lndatabase.h"

#include "platform/notesapi/handles.h"
#include "platform/notesapi/status.h"

// The options argument is ignored. When a store already exists the call returns at once, so
// opening an open database, through any copy, does not reopen the file.
LNSTATUS LNDatabase::Open(LNINT) {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  std::lock_guard lock(state_->mutex);
  if (state_->store) return LNNOERROR;
  if (LNSTATUS st = lnapi::Store::Open(state_->diskPath, &state_->store)) return lnapi::Fail(st);
  return LNNOERROR;
}

// Only this state's pointer is dropped: views and documents made earlier hold their own shared_ptr
// to the store and stay readable.
LNSTATUS LNDatabase::Close() {
  if (!state_) return lnapi::Fail(LNERR_NULL_OBJECT);
  std::lock_guard lock(state_->mutex);
  state_->store.reset();
  return LNNOERROR;
}

LNBOOL LNDatabase::IsOpen() const {
  if (!state_) return FALSE;
  std::lock_guard lock(state_->mutex);
  return state_->store ? TRUE : FALSE;
}

// Copying the store under the mutex means a concurrent Close cannot free it while a caller is
// using it. A closed database gives LNERR_DATABASE_NOT_OPEN.
LNSTATUS LNDatabase::OpenStore(std::shared_ptr<lnapi::Store>* store) const {
  if (LNSTATUS st = lnapi::CheckThread()) return st;
  if (!state_) return LNERR_NULL_OBJECT;
  std::lock_guard lock(state_->mutex);
  if (!state_->store) return LNERR_DATABASE_NOT_OPEN;
  *store = state_->store;
  return LNNOERROR;
}

// The all flag is ignored. The array is cleared only after Views succeeds, so on failure it keeps
// its earlier contents.
LNSTATUS LNDatabase::GetViewFolders(LNViewFolderArray* views, LNBOOL) const {
  if (views == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::shared_ptr<lnapi::Store> store;
  if (LNSTATUS st = OpenStore(&store)) return lnapi::Fail(st);
  std::vector<lnapi::ViewRow> rows;
  if (LNSTATUS st = store->Views(&rows)) return lnapi::Fail(st);
  views->Clear();
  for (lnapi::ViewRow& row : rows) {
    auto state = std::make_shared<lnapi::ViewState>();
    state->store = store;
    // Each row is moved out of rows, which is not used again after this loop.
    state->row = std::move(row);
    views->Append(LNViewFolder(std::move(state)));
  }
  return LNNOERROR;
}

// Every failure (wrong thread, null or closed database, lookup error) becomes FALSE without
// passing through Fail.
LNBOOL LNDatabase::ViewFolderExists(const LNString& name) const {
  std::shared_ptr<lnapi::Store> store;
  if (OpenStore(&store)) return FALSE;
  lnapi::ViewRow row;
  bool found = false;
  return store->FindView(name.Native(), &row, &found) == LNNOERROR && found ? TRUE : FALSE;
}

LNSTATUS LNDatabase::GetViewFolder(const LNString& name, LNViewFolder* view) const {
  if (view == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::shared_ptr<lnapi::Store> store;
  if (LNSTATUS st = OpenStore(&store)) return lnapi::Fail(st);
  auto state = std::make_shared<lnapi::ViewState>();
  bool found = false;
  if (LNSTATUS st = store->FindView(name.Native(), &state->row, &found)) return lnapi::Fail(st);
  if (!found) return lnapi::Fail(LNERR_VIEW_NOT_FOUND);
  state->store = store;
  *view = LNViewFolder(std::move(state));
  return LNNOERROR;
}

// The store is only asked whether the ID exists; the note's items are not loaded here. On any
// failure *doc is left unchanged.
LNSTATUS LNDatabase::GetDocument(LNNOTEID id, LNDocument* doc) const {
  if (doc == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::shared_ptr<lnapi::Store> store;
  if (LNSTATUS st = OpenStore(&store)) return lnapi::Fail(st);
  auto state = std::make_shared<lnapi::NoteState>();
  state->store = store;
  state->id = id;
  if (LNSTATUS st = store->HasNote(id)) return lnapi::Fail(st);
  *doc = LNDocument(std::move(state));
  return LNNOERROR;
}

LNString LNDatabase::GetFilename() const {
  if (!state_) return LNString();
  // Only '/' splits the path: "mail/jdoe.nsf" gives "jdoe.nsf", and a path without a slash is
  // returned whole.
  const std::size_t slash = state_->filepath.find_last_of('/');
  return LNString(slash == std::string::npos ? state_->filepath : state_->filepath.substr(slash + 1));
}

LNString LNDatabase::GetFilepath() const { return state_ ? LNString(state_->filepath) : LNString(); }

LNSTATUS LNDatabase::GetReplicaID(LNString* id) const {
  if (id == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::shared_ptr<lnapi::Store> store;
  if (LNSTATUS st = OpenStore(&store)) return lnapi::Fail(st);
  std::string text;
  if (LNSTATUS st = store->ReplicaId(&text)) return lnapi::Fail(st);
  *id = LNString(text);
  return LNNOERROR;
}

LNString LNDatabase::GetServer() const { return state_ ? LNString(state_->server) : LNString(); }

// Fail is called for its effect and its status is dropped; with throw-all-errors off the caller
// gets a null LNDatabase.
LNDatabase LNDatabaseArray::operator[](LNINT index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= dbs_.size()) {
    lnapi::Fail(LNERR_INDEX_OUT_OF_RANGE);
    return LNDatabase();
  }
  return dbs_[static_cast<std::size_t>(index)];
}
