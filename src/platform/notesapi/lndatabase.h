// A database (".nsf" file) of the local data directory or of a server, and database arrays.
//
// LNNotesSession::GetDatabase and GetDatabases give unopened handles; Open opens the file
// read-only (nothing is ever written to it) after checking that it is one of our databases.
// Copies share one database: opening or closing one copy opens or closes all of them.
// Views, folders and documents got from an open database stay readable after Close.
#pragma once

#include <memory>
#include <vector>

#include "platform/notesapi/lnnote.h"
#include "platform/notesapi/lnstring.h"
#include "platform/notesapi/lnviewfolder.h"

namespace lnapi {
struct DatabaseState;
}

class LNDatabase {
 public:
  LNDatabase() = default;
  LNBOOL IsNull() const { return state_ ? FALSE : TRUE; }

  // Statuses: LNERR_FILE_NOT_FOUND, LNERR_NO_ACCESS (unreadable file, or a database whose
  // access setting admits no one), LNERR_NOT_A_DATABASE (any other file), LNERR_DATABASE_CORRUPT
  // (truncated or damaged), LNERR_DATABASE_VERSION. Opening an open database succeeds.
  LNSTATUS Open(LNINT options = 0);
  LNSTATUS Close();
  LNBOOL IsOpen() const;

  // Every view and folder, in the database's stored order (the second argument is accepted
  // for the API's shape; all views are always given).
  LNSTATUS GetViewFolders(LNViewFolderArray* views, LNBOOL all = TRUE) const;
  // Names are compared exactly (case included).
  LNBOOL ViewFolderExists(const LNString& name) const;
  LNSTATUS GetViewFolder(const LNString& name, LNViewFolder* view) const;
  // An unopened handle on a document; LNERR_NOTE_NOT_FOUND when the ID is not in the database.
  LNSTATUS GetDocument(LNNOTEID id, LNDocument* doc) const;

  // File name ("mail.nsf") and path: for a local database its absolute path, for a database
  // of a server its path relative to the server's data directory ("mail/jdoe.nsf").
  LNString GetFilename() const;
  LNString GetFilepath() const;
  // The server name given when the handle was made ("" for local).
  LNString GetServer() const;
  // The replica ID, 16 hexadecimal digits, shared by every copy of the database wherever it
  // lies; "" for a database stored without one.
  LNSTATUS GetReplicaID(LNString* id) const;

  // Internal.
  explicit LNDatabase(std::shared_ptr<lnapi::DatabaseState> state) : state_(std::move(state)) {}

 private:
  LNSTATUS OpenStore(std::shared_ptr<lnapi::Store>* store) const;
  std::shared_ptr<lnapi::DatabaseState> state_;
};

class LNDatabaseArray {
 public:
  LNINT GetCount() const { return static_cast<LNINT>(dbs_.size()); }
  LNDatabase operator[](LNINT index) const;
  void Append(const LNDatabase& db) { dbs_.push_back(db); }
  void Clear() { dbs_.clear(); }

 private:
  std::vector<LNDatabase> dbs_;
};
