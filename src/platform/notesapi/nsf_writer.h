// NsfWriter: creates a stand-in database file (used by nsfgen and by tests for fixtures).
//
// The file is written to a temporary name beside the target inside one transaction and
// renamed into place by Finish, so a database is either complete or absent.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/notesapi/lnglobal.h"
#include "platform/notesapi/unid.h"

namespace ostrel {

struct NsfItem {
  std::string name;
  LNITEMTYPE type = LNITEMTYPE_TEXT;
  // Text: the texts; dates: "YYYY-MM-DD", "YYYY-MM-DDThh:mm:ss" or "hh:mm:ss"; numbers:
  // decimal texts; rich text: one value, the DXL markup.
  std::vector<std::string> values;
};

struct NsfAttachment {
  std::string name;
  std::string data;
};

struct NsfNote {
  std::vector<NsfItem> items;
  std::vector<NsfAttachment> attachments;  // each also becomes a "$FILE" item
  LNUNID unid;                             // the null UNID: the note is stored without one
};

// A value handed to the writer in pieces, for values too large to hold in memory.
class NsfValueSource {
 public:
  virtual ~NsfValueSource() = default;
  virtual std::int64_t Size() const = 0;
  // Copies the next n bytes; the writer reads the value once, from its start, in order.
  virtual bool Read(char* buffer, std::size_t n) = 0;
};

NsfItem TextItem(std::string name, std::vector<std::string> values);
NsfItem DateItem(std::string name, std::vector<std::string> values);
NsfItem NumberItem(std::string name, std::vector<std::string> values);
NsfItem RichTextItem(std::string name, std::string dxl);

class NsfWriter {
 public:
  NsfWriter() = default;
  ~NsfWriter();
  NsfWriter(const NsfWriter&) = delete;
  NsfWriter& operator=(const NsfWriter&) = delete;

  // Starts a new database that Finish will place at path (replacing a file there).
  bool Create(const std::string& path, std::string* error);
  void SetTitle(const std::string& title);
  // false: the database admits no one (opening it fails with LNERR_NO_ACCESS).
  void SetAccess(bool readable);
  // The replica ID, 16 hexadecimal digits (a failure for other text).
  void SetReplicaId(const std::string& id);
  // Adds a note and returns its note ID (0 after a failure; Finish then reports it).
  LNNOTEID AddNote(const NsfNote& note);

  // A note written piece by piece, for notes whose values are too large to hold in memory:
  // BeginNote, then its items and attachments in the order they should have, then EndNote
  // (the note ID, 0 after a failure) or AbandonNote (removes what was written of it).
  void BeginNote();
  // The UNID of the note being written (none unless set).
  void SetNoteUnid(const LNUNID& unid) { noteUnid_ = unid; }
  void AddItem(const NsfItem& item);
  // An item whose one value (rich text markup, say) comes from source.
  void AddItem(const std::string& name, LNITEMTYPE type, NsfValueSource& source);
  // An attachment and its "$FILE" item. storedSize is the size recorded for it, normally
  // data.Size(); a different size marks the attachment damaged (its reader then reports
  // LNERR_ATTACHMENT_CORRUPT).
  void AddAttachment(const std::string& name, std::int64_t storedSize, NsfValueSource& data);
  LNNOTEID EndNote();
  void AbandonNote();

  // Adds a view or folder with its entries in order. Names must be unique.
  void AddView(const std::string& name, bool isFolder, const std::vector<LNNOTEID>& entries);
  bool Finish(std::string* error);
  // The first failure so far, empty while there is none.
  const std::string& Error() const { return error_; }

 private:
  bool Exec(const char* sql);
  void SetInfo(const std::string& name, const std::string& value);
  void Failed(const std::string& what);
  void InsertItem(const std::string& name, LNITEMTYPE type, const std::string& value);
  // Fills the zero blob just inserted into table.column with source's bytes.
  bool FillBlob(const char* table, const char* column, NsfValueSource& source);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* note_ = nullptr;
  sqlite3_stmt* item_ = nullptr;
  sqlite3_stmt* attachment_ = nullptr;
  sqlite3_stmt* view_ = nullptr;
  sqlite3_stmt* entry_ = nullptr;
  sqlite3_stmt* info_ = nullptr;
  sqlite3_stmt* dropItems_ = nullptr;
  sqlite3_stmt* dropAttachments_ = nullptr;
  std::string path_, tempPath_, error_;
  LNNOTEID nextId_ = 0;
  long long nextView_ = 1;
  // The note being written.
  LNNOTEID noteId_ = 0;
  LNINT noteSize_ = 0;
  LNUNID noteUnid_;
  int itemSeq_ = 0, attachmentSeq_ = 0;
};

}  // namespace ostrel
