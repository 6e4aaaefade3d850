/*
 * Builds a SQLite database of notes, items, attachments, views and info rows in a temporary file
 * inside one transaction, which Finish commits and renames over the target path. Create prepares
 * one insert or delete statement per table, and each write binds it, steps it and resets it for
 * reuse. The first failure is kept in error_. After that the note, item, attachment and view
 * writers return at once, so Finish reports that failure and deletes the temporary file. A note is
 * written either whole through AddNote, or as BeginNote, its items and attachments, then EndNote
 * or AbandonNote. Large values go in as zero blobs that FillBlob then fills from an
 * NsfValueSource.
 */
#include "platform/notesapi/nsf_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/notesapi/lnitem.h"
#include "platform/notesapi/mime_part.h"
#include "platform/notesapi/schema.h"

namespace ostrel {

namespace {

NsfItem MakeItem(std::string name, LNITEMTYPE type, std::vector<std::string> values) {
  return NsfItem{std::move(name), type, std::move(values)};
}

// Rough stored size of a note, as Notes counts item headers, names and values.
constexpr LNINT kNoteHeaderBytes = 96;
// Added per item together with its name and stored value lengths, so an item "Subject" whose
// stored value is 2 bytes adds 10 + 7 + 2 = 19 to the note's size.
constexpr LNINT kItemHeaderBytes = 10;

// A value held in memory, handed to the piecewise writer.
class StringSource : public NsfValueSource {
 public:
  // Only a reference is held, so the string must outlive the source; in AddNote it belongs to the
  // note being added.
  explicit StringSource(const std::string& bytes) : bytes_(bytes) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  // A request past the remaining bytes fails rather than copying short, and done_ advances so that
  // consecutive reads walk the value once from its start.
  bool Read(char* buffer, std::size_t n) override {
    if (n > bytes_.size() - done_) return false;
    bytes_.copy(buffer, n, done_);
    done_ += n;
    return true;
  }

 private:
  const std::string& bytes_;
  std::size_t done_ = 0;
};

}  // namespace

// These only tag the values; AddItem encodes them as a list, except the one DXL value of rich
// text, which it stores as it is.
NsfItem TextItem(std::string name, std::vector<std::string> values) {
  return MakeItem(std::move(name), LNITEMTYPE_TEXT, std::move(values));
}
NsfItem DateItem(std::string name, std::vector<std::string> values) {
  return MakeItem(std::move(name), LNITEMTYPE_DATETIMES, std::move(values));
}
NsfItem NumberItem(std::string name, std::vector<std::string> values) {
  return MakeItem(std::move(name), LNITEMTYPE_NUMBERS, std::move(values));
}
NsfItem RichTextItem(std::string name, std::string dxl) {
  return MakeItem(std::move(name), LNITEMTYPE_RICHTEXT, {std::move(dxl)});
}

// Finish sets db_ to null, so the temporary file is removed here only when Finish never ran, and
// the target path is left untouched.
NsfWriter::~NsfWriter() {
  for (sqlite3_stmt* st : {note_, item_, attachment_, view_, entry_, info_, dropItems_, dropAttachments_})
    sqlite3_finalize(st);
  if (db_) {
    sqlite3_close(db_);
    ::unlink(tempPath_.c_str());
  }
}

// Only the first failure is kept, with SQLite's latest message appended so the cause is reported.
void NsfWriter::Failed(const std::string& what) {
  if (error_.empty()) error_ = what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database");
}

bool NsfWriter::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Failed("cannot set up the database");
  return false;
}

// The temporary name is the target plus ".tmp" and the process ID, so "a.nsf" in process 4242
// becomes "a.nsf.tmp4242", and a leftover from an earlier run is unlinked first.
bool NsfWriter::Create(const std::string& path, std::string* error) {
  path_ = path;
  tempPath_ = path + ".tmp" + std::to_string(::getpid());
  ::unlink(tempPath_.c_str());
  nextId_ = lnapi::kFirstNoteId;
  if (sqlite3_open_v2(tempPath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    *error = "cannot create " + tempPath_ + ": " + sqlite3_errmsg(db_);
    return false;
  }
  // No journal and no syncing are needed, because the file only appears under its real name after
  // Finish commits and renames it. application_id and user_version stamp the file with its schema.
  const std::string pragmas = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA application_id=" +
                              std::to_string(lnapi::kApplicationId) +
                              "; PRAGMA user_version=" + std::to_string(lnapi::kSchemaVersion) + ";";
  // The chain stops at the first failing step. The statements are prepared after the schema exists
  // because they name its tables, and BEGIN opens the single transaction that Finish commits.
  const bool ok =
      Exec(pragmas.c_str()) && Exec(lnapi::kSchemaSql) && Exec("BEGIN") &&
      sqlite3_prepare_v2(db_, "INSERT INTO notes VALUES(?1, ?2, ?3)", -1, &note_, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_, "INSERT INTO items VALUES(?1, ?2, ?3, ?4, ?5)", -1, &item_, nullptr) ==
          SQLITE_OK &&
      sqlite3_prepare_v2(db_, "INSERT INTO attachments VALUES(?1, ?2, ?3, ?4, ?5)", -1, &attachment_,
                         nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_, "INSERT INTO views VALUES(?1, ?2, ?3)", -1, &view_, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_, "INSERT INTO view_entries VALUES(?1, ?2, ?3)", -1, &entry_, nullptr) ==
          SQLITE_OK &&
      sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO dbinfo VALUES(?1, ?2)", -1, &info_, nullptr) ==
          SQLITE_OK &&
      sqlite3_prepare_v2(db_, "DELETE FROM items WHERE note_id = ?1", -1, &dropItems_, nullptr) ==
          SQLITE_OK &&
      sqlite3_prepare_v2(db_, "DELETE FROM attachments WHERE note_id = ?1", -1, &dropAttachments_, nullptr) ==
          SQLITE_OK;
  if (!ok) {
    Failed("cannot set up the database");
    *error = error_;
  }
  return ok;
}

// INSERT OR REPLACE makes a later value for the same name win, and SQLITE_TRANSIENT copies the
// text because name may be a temporary such as "title".
void NsfWriter::SetInfo(const std::string& name, const std::string& value) {
  if (!db_) return;
  sqlite3_bind_text(info_, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(info_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(info_) != SQLITE_DONE) Failed("cannot store " + name);
  sqlite3_reset(info_);
}

void NsfWriter::SetTitle(const std::string& title) { SetInfo("title", title); }

void NsfWriter::SetAccess(bool readable) { SetInfo("access", readable ? "reader" : "none"); }

// Text that ReplicaIdText rejects stores nothing and is recorded as the failure, unless an earlier
// failure is already kept.
void NsfWriter::SetReplicaId(const std::string& id) {
  const std::optional<std::string> text = ReplicaIdText(id);
  if (!text) {
    if (error_.empty()) error_ = "bad replica ID \"" + id + "\"";
    return;
  }
  SetInfo("replica_id", *text);
}

// Attachments are recorded with their real data size, so none is marked damaged. The result is
// EndNote's: the new ID, or 0 once anything has failed.
LNNOTEID NsfWriter::AddNote(const NsfNote& note) {
  BeginNote();
  SetNoteUnid(note.unid);
  for (const NsfItem& item : note.items) AddItem(item);
  for (const NsfAttachment& a : note.attachments) {
    StringSource data(a.data);
    AddAttachment(a.name, data.Size(), data);
  }
  return EndNote();
}

// Takes the next note ID and resets the per-note state. The UNID is cleared so that a note without
// SetNoteUnid is stored with NULL, and the item and attachment numbers restart at 0.
void NsfWriter::BeginNote() {
  noteId_ = nextId_;
  nextId_ += lnapi::kNoteIdStep;
  noteSize_ = kNoteHeaderBytes;
  noteUnid_ = LNUNID{};
  itemSeq_ = 0;
  attachmentSeq_ = 0;
}

// itemSeq_ advances with each insert, so items are numbered in the order they are added.
void NsfWriter::InsertItem(const std::string& name, LNITEMTYPE type, const std::string& value) {
  if (!db_ || !error_.empty()) return;
  sqlite3_bind_int64(item_, 1, noteId_);
  sqlite3_bind_int(item_, 2, itemSeq_++);
  sqlite3_bind_text(item_, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_int(item_, 4, type);
  sqlite3_bind_blob64(item_, 5, value.data(), value.size(), SQLITE_STATIC);
  if (sqlite3_step(item_) != SQLITE_DONE) Failed("cannot store item " + name);
  sqlite3_reset(item_);
  noteSize_ += kItemHeaderBytes + static_cast<LNINT>(name.size() + value.size());
}

// Each date value is parsed first; a bad one records a failure, which makes InsertItem store
// nothing. Rich text and MIME parts keep their first value raw (empty when there are none).
void NsfWriter::AddItem(const NsfItem& item) {
  if (item.type == LNITEMTYPE_DATETIMES) {
    LNDatetime check;
    for (const std::string& v : item.values)
      if (!LNDatetime::Parse(v, &check)) Failed("bad date/time \"" + v + "\" in " + item.name);
  }
  InsertItem(item.name, item.type,
             item.type == LNITEMTYPE_RICHTEXT || item.type == LNITEMTYPE_MIME_PART
                 ? (item.values.empty() ? "" : item.values[0])
                 : lnapi::EncodeList(item.values));
}

// The row is found by sqlite3_last_insert_rowid, so this must run right after the step that
// inserted the zero blob and before any other insert. A 150000-byte value is written as 65536,
// 65536 and 18928 bytes, stopping at the first failed read or write.
bool NsfWriter::FillBlob(const char* table, const char* column, NsfValueSource& source) {
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(db_, "main", table, column, sqlite3_last_insert_rowid(db_), 1, &blob) != SQLITE_OK) {
    sqlite3_blob_close(blob);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (std::int64_t done = 0, size = source.Size(); ok && done < size;) {
    const int n = static_cast<int>(std::min<std::int64_t>(sizeof buffer, size - done));
    ok = source.Read(buffer, static_cast<std::size_t>(n)) &&
         sqlite3_blob_write(blob, buffer, n, static_cast<int>(done)) == SQLITE_OK;
    done += n;
  }
  return sqlite3_blob_close(blob) == SQLITE_OK && ok;
}

// The zero blob reserves source.Size() bytes in the row before FillBlob copies them in, so the
// value is never held in memory at once.
void NsfWriter::AddItem(const std::string& name, LNITEMTYPE type, NsfValueSource& source) {
  if (!db_ || !error_.empty()) return;
  sqlite3_bind_int64(item_, 1, noteId_);
  sqlite3_bind_int(item_, 2, itemSeq_++);
  sqlite3_bind_text(item_, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_int(item_, 4, type);
  if (sqlite3_bind_zeroblob64(item_, 5, static_cast<sqlite3_uint64>(source.Size())) != SQLITE_OK)
    Failed("cannot store item " + name + " of " + std::to_string(source.Size()) + " bytes");
  else if (sqlite3_step(item_) != SQLITE_DONE || !FillBlob("items", "value", source))
    Failed("cannot store item " + name);
  sqlite3_reset(item_);
  noteSize_ += kItemHeaderBytes + static_cast<LNINT>(name.size() + source.Size());
}

// storedSize goes to its own column while the blob holds data.Size() bytes. The "$FILE" item's
// value is the attachment's number in the note as text, so the second attachment gives "1".
void NsfWriter::AddAttachment(const std::string& name, std::int64_t storedSize, NsfValueSource& data) {
  if (!db_ || !error_.empty()) return;
  const int seq = attachmentSeq_++;
  sqlite3_bind_int64(attachment_, 1, noteId_);
  sqlite3_bind_int64(attachment_, 2, seq);
  sqlite3_bind_text(attachment_, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_int64(attachment_, 4, storedSize);
  if (sqlite3_bind_zeroblob64(attachment_, 5, static_cast<sqlite3_uint64>(data.Size())) != SQLITE_OK)
    Failed("cannot store attachment " + name + " of " + std::to_string(data.Size()) + " bytes");
  else if (sqlite3_step(attachment_) != SQLITE_DONE || !FillBlob("attachments", "data", data))
    Failed("cannot store attachment " + name);
  sqlite3_reset(attachment_);
  InsertItem("$FILE", LNITEMTYPE_ATTACHMENT, std::to_string(seq));
  noteSize_ += static_cast<LNINT>(data.Size());
}

// The note row goes in after its items and attachments, with a NULL UNID when the UNID's text is
// empty.
LNNOTEID NsfWriter::EndNote() {
  if (!db_ || !error_.empty()) return 0;
  sqlite3_bind_int64(note_, 1, noteId_);
  sqlite3_bind_int64(note_, 2, noteSize_);
  const std::string unid = noteUnid_.Text();
  if (unid.empty())
    sqlite3_bind_null(note_, 3);
  else
    sqlite3_bind_text(note_, 3, unid.data(), static_cast<int>(unid.size()), SQLITE_STATIC);
  if (sqlite3_step(note_) != SQLITE_DONE) Failed("cannot store note");
  sqlite3_reset(note_);
  return error_.empty() ? noteId_ : 0;
}

// Only items and attachments need removing, because the note row is inserted by EndNote alone.
void NsfWriter::AbandonNote() {
  if (!db_ || !error_.empty()) return;
  for (sqlite3_stmt* st : {dropItems_, dropAttachments_}) {
    sqlite3_bind_int64(st, 1, noteId_);
    if (sqlite3_step(st) != SQLITE_DONE) Failed("cannot remove a note");
    sqlite3_reset(st);
  }
  // Nothing else took an ID since: the next note gets this one.
  nextId_ = noteId_;
}

// View IDs count up from 1, and each entry's position i keeps the given order.
void NsfWriter::AddView(const std::string& name, bool isFolder, const std::vector<LNNOTEID>& entries) {
  if (!db_ || !error_.empty()) return;
  const long long viewId = nextView_++;
  sqlite3_bind_int64(view_, 1, viewId);
  sqlite3_bind_text(view_, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_int(view_, 3, isFolder ? 1 : 0);
  if (sqlite3_step(view_) != SQLITE_DONE) Failed("cannot store view " + name);
  sqlite3_reset(view_);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    sqlite3_bind_int64(entry_, 1, viewId);
    sqlite3_bind_int64(entry_, 2, static_cast<long long>(i));
    sqlite3_bind_int64(entry_, 3, entries[i]);
    if (sqlite3_step(entry_) != SQLITE_DONE) Failed("cannot store an entry of " + name);
    sqlite3_reset(entry_);
  }
}

// The commit happens only when nothing has failed; otherwise the uncommitted file is closed and
// deleted.
bool NsfWriter::Finish(std::string* error) {
  if (!db_) {
    *error = "no database was created";
    return false;
  }
  if (error_.empty()) Exec("COMMIT");
  // Statements are finalized before the close, since SQLite refuses to close a connection that
  // still has prepared statements.
  for (sqlite3_stmt** st :
       {&note_, &item_, &attachment_, &view_, &entry_, &info_, &dropItems_, &dropAttachments_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (error_.empty() && sqlite3_close(db_) != SQLITE_OK)
    Failed("cannot close the database");
  else if (!error_.empty())
    sqlite3_close(db_);
  db_ = nullptr;
  // The rename replaces any file already at path, and only then is the new database visible there.
  if (error_.empty() && std::rename(tempPath_.c_str(), path_.c_str()) != 0) error_ = "cannot write " + path_;
  if (!error_.empty()) {
    ::unlink(tempPath_.c_str());
    *error = error_;
    return false;
  }
  return true;
}

}  // namespace ostrel
