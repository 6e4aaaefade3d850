// NsfWriter: creates a stand-in database file (used by nsfgen and by tests for fixtures).
//
// The file is written to a temporary name beside the target inside one transaction and
// renamed into place by Finish, so a database is either complete or absent.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/notesapi/lnglobal.h"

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
  // Adds a note and returns its note ID (0 after a failure; Finish then reports it).
  LNNOTEID AddNote(const NsfNote& note);
  // Adds a view or folder with its entries in order. Names must be unique.
  void AddView(const std::string& name, bool isFolder, const std::vector<LNNOTEID>& entries);
  bool Finish(std::string* error);

 private:
  bool Exec(const char* sql);
  void SetInfo(const std::string& name, const std::string& value);
  void Failed(const std::string& what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* note_ = nullptr;
  sqlite3_stmt* item_ = nullptr;
  sqlite3_stmt* attachment_ = nullptr;
  sqlite3_stmt* view_ = nullptr;
  sqlite3_stmt* entry_ = nullptr;
  sqlite3_stmt* info_ = nullptr;
  std::string path_, tempPath_, error_;
  LNNOTEID nextId_ = 0;
  long long nextView_ = 1;
};

}  // namespace ostrel
