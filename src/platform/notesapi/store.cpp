/*
 * Opens a SQLite file of the layout in schema.h read-only and serves its views, view entries,
 * notes, items, attachments and dbinfo values through statements prepared once in Open. Open
 * checks the raw header first, then opens the file as an immutable read-only URI, prepares every
 * query and refuses a database whose "access" info is "none". Each public method takes mutex_ and
 * uses a Reset guard, so a statement is reset before the lock is released; the *Locked helpers
 * serve callers that already hold the lock. View entries are read in position order, and a read
 * that fails partway resumes past the damaged stretch, reporting a warning instead of an error.
 */
#include "platform/notesapi/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/notesapi/schema.h"
#include "platform/os/text.h"

namespace lnapi {

namespace {

// Maps a SQLite failure while reading to our status: the file is damaged.
LNSTATUS Damaged() { return LNERR_DATABASE_CORRUPT; }

// SQLite header fields are big-endian: the bytes 00 00 10 00 give 4096.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Checks the 100-byte SQLite header before SQLite reads the file; *version is its layout.
LNSTATUS CheckHeader(const std::string& path, std::uint32_t* version) {
  // Non-blocking, so that a FIFO or device named like a database cannot stall the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return LNERR_FILE_NOT_FOUND;
    if (errno == EACCES || errno == EPERM) return LNERR_NO_ACCESS;
    // Any other open failure is reported as a file that is not a database.
    return LNERR_NOT_A_DATABASE;
  }
  struct stat st {};
  unsigned char header[100];
  const bool statOk = ::fstat(fd, &st) == 0;
  // Only a regular file is read. For anything else pread is skipped and got stays -1.
  const ssize_t got = statOk && S_ISREG(st.st_mode) ? ::pread(fd, header, sizeof header, 0) : -1;
  ::close(fd);
  if (!statOk || !S_ISREG(st.st_mode)) return LNERR_NOT_A_DATABASE;
  // The 16-byte magic includes its terminating NUL.
  if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3\0", 16) != 0)
    return LNERR_NOT_A_DATABASE;
  // Offset 68 holds the application id and offset 60 the user_version, which carries the layout
  // version.
  if (BigEndian32(header + 68) != kApplicationId) return LNERR_NOT_A_DATABASE;
  *version = BigEndian32(header + 60);
  // A layout newer than this reader knows is a version error. One below the oldest, such as a 0
  // that was never set, counts as damage.
  if (*version > static_cast<std::uint32_t>(kSchemaVersion)) return LNERR_DATABASE_VERSION;
  if (*version < static_cast<std::uint32_t>(kOldestSchemaVersion)) return LNERR_DATABASE_CORRUPT;
  std::uint32_t pageSize = (std::uint32_t{header[16]} << 8) | header[17];
  // In the two-byte page size field, the value 1 stands for 65536.
  if (pageSize == 1) pageSize = 65536;
  // The product below is taken in 64 bits, because 65536 times a large page count overflows 32
  // bits. With page size 4096 and 10 pages, the file must be exactly 40960 bytes.
  const std::uint32_t pages = BigEndian32(header + 28);
  // The page count in the header is valid when the two change counters agree; then a
  // shorter (truncated) or longer file is damaged.
  if (BigEndian32(header + 24) == BigEndian32(header + 92) &&
      static_cast<std::uint64_t>(pageSize) * pages != static_cast<std::uint64_t>(st.st_size))
    return LNERR_DATABASE_CORRUPT;
  return LNNOERROR;
}

// Every byte except letters, digits and / - _ . ~ is percent-encoded, so ?, # or % in a path
// cannot be read as URI syntax; a space becomes %20. With immutable=1, SQLite assumes the file
// cannot change, so it takes no locks and ignores any journal.
std::string FileUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(hex[c >> 4]);
      uri.push_back(hex[c & 15]);
    }
  }
  return uri + "?mode=ro&immutable=1";
}

std::string ColumnText(sqlite3_stmt* st, int col) {
  // The column is read as bytes, so embedded NULs are kept, and a NULL column gives an empty
  // string.
  const void* p = sqlite3_column_blob(st, col);
  const int n = sqlite3_column_bytes(st, col);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// A view's name as readable text: invalid UTF-8 and NUL bytes become U+FFFD, and a name that
// is not stored at all is U+FFFD alone.
std::string ReadableName(sqlite3_stmt* st, int col) {
  if (sqlite3_column_type(st, col) == SQLITE_NULL) return "\xEF\xBF\xBD";
  std::string name = ColumnText(st, col);
  std::string out;
  // Splits the name at each NUL, passes each piece through ValidUtf8 and puts U+FFFD where the NUL
  // was, so "a\0b" becomes "a", U+FFFD, "b".
  for (std::size_t at = 0;;) {
    const std::size_t nul = name.find('\0', at);
    out += ostrel::ValidUtf8(std::string_view(name).substr(at, nul == std::string::npos ? nul : nul - at));
    if (nul == std::string::npos) return out;
    out += "\xEF\xBF\xBD";
    at = nul + 1;
  }
}

// A view entry's note ID: 0, which no note has, when the stored value is no possible note ID.
LNNOTEID NoteIdOf(sqlite3_stmt* st, int col) {
  // Only integer storage counts. Text or real values give 0, as do values outside 1 to the largest
  // LNNOTEID.
  if (sqlite3_column_type(st, col) != SQLITE_INTEGER) return 0;
  const std::int64_t id = sqlite3_column_int64(st, col);
  return id > 0 && id <= std::numeric_limits<LNNOTEID>::max() ? static_cast<LNNOTEID>(id) : 0;
}

// Resets a statement when the scope ends, so it never holds a read transaction open.
struct Reset {
  sqlite3_stmt* st;
  ~Reset() {
    // Bindings are cleared as well, so no bound name or id carries into the next use of the
    // statement.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

}  // namespace

LNSTATUS Store::Open(const std::string& rawPath, std::shared_ptr<Store>* store) {
  std::string path = rawPath;
  if (path.empty()) return LNERR_FILE_NOT_FOUND;
  // A relative path is made absolute against the working directory; if getcwd fails, the path is
  // used as given.
  if (path[0] != '/') {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  std::uint32_t version = 0;
  // The header check runs before SQLite touches the file, so not-found, no-access and version
  // statuses are reported precisely rather than as a SQLite failure.
  if (LNSTATUS st = CheckHeader(path, &version)) return st;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(FileUri(path).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
  // The Store is created before rc is checked, so its destructor closes db on every early return;
  // sqlite3_open_v2 can hand back a handle even when it fails.
  std::shared_ptr<Store> s(new Store(db));
  if (rc != SQLITE_OK) return LNERR_NOT_A_DATABASE;
  sqlite3_extended_result_codes(db, 1);
  // query_only makes SQLite refuse any write through this connection.
  if (sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr) != SQLITE_OK)
    return LNERR_NOT_A_DATABASE;
  // Preparing every statement checks that our tables and columns are there.
  if (s->Prepare(&s->views_, "SELECT view_id, name, is_folder FROM views ORDER BY view_id") ||
      s->Prepare(&s->entries_,
                 "SELECT position, note_id FROM view_entries WHERE view_id = ?1 AND position >= ?2"
                 " ORDER BY position") ||
      s->Prepare(&s->count_, "SELECT count(*) FROM view_entries WHERE view_id = ?1") ||
      s->Prepare(&s->note_, "SELECT size FROM notes WHERE note_id = ?1") ||
      // Layout 1 stored no UNIDs: its notes have none.
      s->Prepare(&s->unid_, version >= 2 ? "SELECT unid FROM notes WHERE note_id = ?1"
                                         : "SELECT NULL FROM notes WHERE note_id = ?1") ||
      s->Prepare(&s->items_,
                 "SELECT i.name, i.type, i.value, a.seq, a.name, a.size, length(a.data) FROM items i"
                 " LEFT JOIN attachments a ON i.type = 3 AND a.note_id = i.note_id"
                 " AND a.seq = CAST(i.value AS INTEGER) WHERE i.note_id = ?1 ORDER BY i.seq") ||
      s->Prepare(&s->attachment_, "SELECT data FROM attachments WHERE note_id = ?1 AND seq = ?2") ||
      s->Prepare(&s->info_, "SELECT value FROM dbinfo WHERE name = ?1"))
    return LNERR_DATABASE_CORRUPT;
  // A missing "access" row leaves access empty, which is accepted; only the value "none" refuses
  // the database.
  std::string access;
  if (LNSTATUS st = s->Info("access", &access)) return st;
  if (access == "none") return LNERR_NO_ACCESS;
  *store = std::move(s);
  return LNNOERROR;
}

Store::~Store() {
  // Statements are finalized before the connection is closed, because sqlite3_close fails while
  // prepared statements remain.
  for (sqlite3_stmt* st : {views_, entries_, count_, note_, unid_, items_, attachment_, info_})
    sqlite3_finalize(st);
  sqlite3_close(db_);
}

LNSTATUS Store::Prepare(sqlite3_stmt** slot, const char* sql) {
  // Any prepare failure, a missing table or column for example, is reported as damage.
  return sqlite3_prepare_v2(db_, sql, -1, slot, nullptr) == SQLITE_OK ? LNNOERROR : Damaged();
}

LNSTATUS Store::ReplicaId(std::string* id) {
  std::string stored;
  if (LNSTATUS st = Info("replica_id", &stored)) return st;
  *id = ReplicaIdText(stored).value_or("");
  return LNNOERROR;
}

LNSTATUS Store::NoteUnid(LNNOTEID id, LNUNID* unid) {
  std::lock_guard lock(mutex_);
  Reset reset{unid_};
  sqlite3_bind_int64(unid_, 1, id);
  const int rc = sqlite3_step(unid_);
  if (rc == SQLITE_DONE) return LNERR_NOTE_NOT_FOUND;
  if (rc != SQLITE_ROW) return Damaged();
  *unid = LNUNID::Parse(ColumnText(unid_, 0)).value_or(LNUNID{});
  return LNNOERROR;
}

LNSTATUS Store::Info(const std::string& name, std::string* value) {
  std::lock_guard lock(mutex_);
  Reset reset{info_};
  sqlite3_bind_text(info_, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(info_);
  // A missing name leaves *value untouched and still succeeds, so callers preset it.
  if (rc == SQLITE_ROW)
    *value = ColumnText(info_, 0);
  else if (rc != SQLITE_DONE)
    return Damaged();
  return LNNOERROR;
}

LNSTATUS Store::Views(std::vector<ViewRow>* views) {
  std::lock_guard lock(mutex_);
  return ViewsLocked(views);
}

// The caller holds mutex_. The list is rebuilt in view_id order.
LNSTATUS Store::ViewsLocked(std::vector<ViewRow>* views) {
  Reset reset{views_};
  views->clear();
  int rc;
  while ((rc = sqlite3_step(views_)) == SQLITE_ROW) {
    ViewRow row{sqlite3_column_int64(views_, 0), ReadableName(views_, 1), sqlite3_column_int(views_, 2) != 0};
    // nameRepaired marks names that were NULL or that ReadableName had to change.
    row.nameRepaired = sqlite3_column_type(views_, 1) == SQLITE_NULL || row.name != ColumnText(views_, 1);
    views->push_back(std::move(row));
  }
  return rc == SQLITE_DONE ? LNNOERROR : Damaged();
}

// The comparison uses the repaired name, so a stored name containing a NUL matches only its U+FFFD
// form. The first match in view_id order wins.
LNSTATUS Store::FindView(const std::string& name, ViewRow* view, bool* found) {
  std::lock_guard lock(mutex_);
  std::vector<ViewRow> views;
  *found = false;
  if (LNSTATUS st = ViewsLocked(&views)) return st;
  for (ViewRow& row : views) {
    if (row.name != name) continue;
    *view = std::move(row);
    *found = true;
    break;
  }
  return LNNOERROR;
}

LNSTATUS Store::ViewEntries(std::int64_t viewId, std::vector<LNNOTEID>* ids) {
  std::lock_guard lock(mutex_);
  return EntriesLocked(viewId, ids);
}

LNSTATUS Store::EntriesLocked(std::int64_t viewId, std::vector<LNNOTEID>* ids) {
  ids->clear();
  bool damaged = false;
  // Reading starts at the smallest position. After each failed read, the ids read so far are kept
  // and reading resumes at the next readable position after the last one returned, or after the
  // starting point if none was returned. The loop ends when a read completes or nothing further
  // can be read.
  std::int64_t from = std::numeric_limits<std::int64_t>::min();
  for (;;) {
    std::optional<std::int64_t> last;
    if (ReadEntriesFrom(viewId, from, ids, &last)) break;
    damaged = true;
    const std::optional<std::int64_t> next = NextReadablePosition(viewId, last ? *last : from);
    if (!next) break;
    from = *next;
  }
  return damaged ? LNWARN_VIEW_DAMAGED : LNNOERROR;
}

bool Store::ReadEntriesFrom(std::int64_t viewId, std::int64_t from, std::vector<LNNOTEID>* ids,
                            std::optional<std::int64_t>* last) {
  Reset reset{entries_};
  sqlite3_bind_int64(entries_, 1, viewId);
  sqlite3_bind_int64(entries_, 2, from);
  int rc;
  while ((rc = sqlite3_step(entries_)) == SQLITE_ROW) {
    *last = sqlite3_column_int64(entries_, 0);
    ids->push_back(NoteIdOf(entries_, 1));
  }
  return rc == SQLITE_DONE;
}

// Steps once only. Success means the query can start reading at from, whether or not a row is
// there.
bool Store::SeekEntries(std::int64_t viewId, std::int64_t from) {
  Reset reset{entries_};
  sqlite3_bind_int64(entries_, 1, viewId);
  sqlite3_bind_int64(entries_, 2, from);
  const int rc = sqlite3_step(entries_);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The first position after `after` from which the entries can be read again: steps that double
// until a read starts, then halving back to the first position that reads. Positions inside a
// damaged page fail to read; the damage is taken to be one stretch of positions.
std::optional<std::int64_t> Store::NextReadablePosition(std::int64_t viewId, std::int64_t after) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // If positions 5 to 8 are unreadable after 4, the probes 5 and 7 fail and 11 reads. Halving then
  // tests 9, which reads, and 8, which fails, so 9 is returned.
  std::int64_t bad = after, step = 1, good = 0;
  for (;;) {
    if (bad == kMax) return std::nullopt;
    // The probe saturates at the int64 maximum instead of overflowing; once bad reaches it,
    // nothing further can be read.
    const std::int64_t probe = step > kMax - bad ? kMax : bad + step;
    if (SeekEntries(viewId, probe)) {
      good = probe;
      break;
    }
    bad = probe;
    // The step stops doubling once doubling would overflow.
    if (step <= kMax / 2) step *= 2;
  }
  while (good - bad > 1) {
    const std::int64_t middle = bad + (good - bad) / 2;
    if (SeekEntries(viewId, middle))
      good = middle;
    else
      bad = middle;
  }
  return good;
}

LNSTATUS Store::CountEntries(std::int64_t viewId, LNINT* count) {
  std::lock_guard lock(mutex_);
  {
    Reset reset{count_};
    sqlite3_bind_int64(count_, 1, viewId);
    // count(*) is used when SQLite can complete it. If the step fails, the entries are read one by
    // one instead, which also yields the damage warning.
    if (sqlite3_step(count_) == SQLITE_ROW) {
      *count = static_cast<LNINT>(sqlite3_column_int64(count_, 0));
      return LNNOERROR;
    }
  }
  std::vector<LNNOTEID> ids;
  const LNSTATUS st = EntriesLocked(viewId, &ids);
  *count = static_cast<LNINT>(ids.size());
  return st;
}

LNSTATUS Store::LoadNote(LNNOTEID id, NoteRow* note) {
  std::lock_guard lock(mutex_);
  {
    Reset reset{note_};
    sqlite3_bind_int64(note_, 1, id);
    const int rc = sqlite3_step(note_);
    if (rc == SQLITE_DONE) return LNERR_NOTE_NOT_FOUND;
    if (rc != SQLITE_ROW) return Damaged();
    note->size = static_cast<LNINT>(sqlite3_column_int64(note_, 0));
  }
  Reset reset{items_};
  sqlite3_bind_int64(items_, 1, id);
  note->items.clear();
  int rc;
  while ((rc = sqlite3_step(items_)) == SQLITE_ROW) {
    ItemRow item;
    item.name = ColumnText(items_, 0);
    item.type = static_cast<LNITEMTYPE>(sqlite3_column_int(items_, 1));
    item.value = ColumnText(items_, 2);
    // Column 3 is NULL when the item is not type 3 or its value names no stored attachment; the
    // attachment fields then keep their defaults.
    if (sqlite3_column_type(items_, 3) != SQLITE_NULL) {
      item.attachmentSeq = sqlite3_column_int64(items_, 3);
      item.attachmentName = ColumnText(items_, 4);
      item.attachmentSize = sqlite3_column_int64(items_, 5);
      // length(a.data) is the number of bytes actually stored, which may differ from the size
      // recorded in column 5.
      item.attachmentDataSize = sqlite3_column_int64(items_, 6);
    }
    note->items.push_back(std::move(item));
  }
  return rc == SQLITE_DONE ? LNNOERROR : Damaged();
}

LNSTATUS Store::HasNote(LNNOTEID id) {
  std::lock_guard lock(mutex_);
  Reset reset{note_};
  sqlite3_bind_int64(note_, 1, id);
  const int rc = sqlite3_step(note_);
  if (rc == SQLITE_DONE) return LNERR_NOTE_NOT_FOUND;
  return rc == SQLITE_ROW ? LNNOERROR : Damaged();
}

LNSTATUS Store::AttachmentData(LNNOTEID id, std::int64_t seq, std::string* data) {
  std::lock_guard lock(mutex_);
  Reset reset{attachment_};
  sqlite3_bind_int64(attachment_, 1, id);
  sqlite3_bind_int64(attachment_, 2, seq);
  const int rc = sqlite3_step(attachment_);
  // A missing attachment row is reported as a damaged attachment rather than a missing note.
  if (rc == SQLITE_DONE) return LNERR_ATTACHMENT_CORRUPT;
  if (rc != SQLITE_ROW) return Damaged();
  *data = ColumnText(attachment_, 0);
  return LNNOERROR;
}

}  // namespace lnapi
