// LNNotesSession: the Notes session, servers and their databases.
//
// The stand-in's installation is the folder "notes" under the machine folder S
// (ostrel::MachineRoot()) with its notes.ini; see installation.h for the settings. Initialize
// creates that folder with a default notes.ini and data directory "S/notes/data" when it does
// not exist yet, and fails with LNERR_NO_INSTALLATION when the installation is unusable (S
// cannot be written, notes.ini cannot be read, the data directory is missing and cannot be made).
#pragma once

#include "platform/notesapi/lndatabase.h"
#include "platform/notesapi/lnitem.h"
#include "platform/notesapi/lnstring.h"

// Options of GetDatabases (bits).
constexpr LNINT LNDBLIST_DATABASES = 1;  // list ".nsf" files
constexpr LNINT LNDBLIST_SUBDIRS = 4;    // descend into subfolders

class LNNotesSession {
 public:
  // Starts the process-wide session and admits the calling thread.
  LNSTATUS Initialize();
  // Ends the process-wide session; every later call fails with LNERR_NOT_INITIALIZED.
  LNSTATUS Term(LNINT options = 0);
  // Admits / dismisses the calling thread (the session must have been initialized).
  LNSTATUS InitThread();
  LNSTATUS TermThread();

  // An unopened handle on the database at path. server "" is the local data directory; a
  // relative path resolves against the data directory of the server (or the local one), an
  // absolute path is used as it is for local databases. A path on a server must stay inside
  // its data directory (LNERR_INVALID_PATH). LNERR_SERVER_UNKNOWN for a server that notes.ini
  // does not list, LNERR_SERVER_NOT_RESPONDING when its data directory is missing.
  LNSTATUS GetDatabase(const LNString& path, LNDatabase* db, const LNString& server = "");
  // The servers of notes.ini, in their order.
  LNSTATUS GetServerNames(LNText* servers);
  // The ".nsf" files below directory (relative; "" for the whole data directory) of the
  // server, sorted by path, as unopened handles. options: LNDBLIST_DATABASES, plus
  // LNDBLIST_SUBDIRS to descend (5 is both). Statuses as for GetDatabase.
  LNSTATUS GetDatabases(LNDatabaseArray* dbs, const LNString& server = "", const LNString& directory = "",
                        LNINT options = 5);
  // The local data directory.
  LNString GetDataDirectory() const;
};
