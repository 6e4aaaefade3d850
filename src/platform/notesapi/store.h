// Internal: one read-only connection to a stand-in database file.
//
// The file is opened with SQLite's read-only, immutable mode and the connection is set to
// query-only, so nothing is ever written to a source database. Before SQLite sees the file,
// its header is checked (SQLite magic, our application id, layout version, complete size), so
// other files fail with a clear status instead of odd results. All statements of one Store
// run under its mutex, so handles shared between threads stay consistent.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/notesapi/lnglobal.h"
#include "platform/notesapi/unid.h"

namespace lnapi {

struct ViewRow {
  std::int64_t id = 0;
  std::string name;  // always valid UTF-8 without NUL (see nameRepaired)
  bool isFolder = false;
  bool nameRepaired = false;  // the stored name was not readable text and has been made so
};

struct ItemRow {
  std::string name;
  LNITEMTYPE type = 0;
  std::string value;
  // For attachment items: the attachment's row, name, stored size and the length of its data.
  std::int64_t attachmentSeq = -1;
  std::string attachmentName;
  std::int64_t attachmentSize = 0;
  std::int64_t attachmentDataSize = 0;
};

struct NoteRow {
  LNINT size = 0;
  std::vector<ItemRow> items;
};

class Store {
 public:
  // Opens the database file at path. Statuses: LNERR_FILE_NOT_FOUND, LNERR_NO_ACCESS,
  // LNERR_NOT_A_DATABASE, LNERR_DATABASE_VERSION, LNERR_DATABASE_CORRUPT.
  static LNSTATUS Open(const std::string& path, std::shared_ptr<Store>* store);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  LNSTATUS Views(std::vector<ViewRow>* views);
  // The first view whose (repaired) name is name.
  LNSTATUS FindView(const std::string& name, ViewRow* view, bool* found);
  // The entries of a view in order. An entry whose stored note ID is no possible note ID (not
  // a number from 1 to 2^32 - 1) is kept as note ID 0, which no note has. When part of the
  // entry list cannot be read (a damaged page), the entries before and after the damage are
  // given and the status is LNWARN_VIEW_DAMAGED.
  LNSTATUS ViewEntries(std::int64_t viewId, std::vector<LNNOTEID>* ids);
  // The number of entries; that of the readable ones (LNWARN_VIEW_DAMAGED) after damage.
  LNSTATUS CountEntries(std::int64_t viewId, LNINT* count);
  LNSTATUS LoadNote(LNNOTEID id, NoteRow* note);  // LNERR_NOTE_NOT_FOUND when absent
  LNSTATUS HasNote(LNNOTEID id);                  // LNERR_NOTE_NOT_FOUND when absent
  // The note's UNID; the null UNID when it has none (or a stored one that is not a UNID).
  LNSTATUS NoteUnid(LNNOTEID id, LNUNID* unid);  // LNERR_NOTE_NOT_FOUND when absent
  // The database's replica ID (16 hexadecimal digits); "" when it has none.
  LNSTATUS ReplicaId(std::string* id);
  LNSTATUS AttachmentData(LNNOTEID id, std::int64_t seq, std::string* data);

 private:
  explicit Store(sqlite3* db) : db_(db) {}
  LNSTATUS Prepare(sqlite3_stmt** slot, const char* sql);
  LNSTATUS Info(const std::string& name, std::string* value);
  LNSTATUS ViewsLocked(std::vector<ViewRow>* views);
  LNSTATUS EntriesLocked(std::int64_t viewId, std::vector<LNNOTEID>* ids);
  bool ReadEntriesFrom(std::int64_t viewId, std::int64_t from, std::vector<LNNOTEID>* ids,
                       std::optional<std::int64_t>* last);
  bool SeekEntries(std::int64_t viewId, std::int64_t from);
  std::optional<std::int64_t> NextReadablePosition(std::int64_t viewId, std::int64_t after);

  std::mutex mutex_;
  sqlite3* db_;
  sqlite3_stmt* views_ = nullptr;
  sqlite3_stmt* entries_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* note_ = nullptr;
  sqlite3_stmt* unid_ = nullptr;
  sqlite3_stmt* items_ = nullptr;
  sqlite3_stmt* attachment_ = nullptr;
  sqlite3_stmt* info_ = nullptr;
};

}  // namespace lnapi
