// Domino server and database enumeration.
#include "notes/api_check.h"
#include "notes/notes_engine.h"

namespace ostrel {

int NotesEngine::ListServerNames(std::vector<std::u16string>& names) {
  try {
    LNText servers;
    // Under throw-all-errors a failing request raises and reports its Notes message below;
    // a status returned without raising gets the fixed text.
    const LNSTATUS status = session_.GetServerNames(&servers);
    if (status != LNNOERROR) {
      last_status_ = status;
      last_error_ = u"Unable to find server, please try after some time";
      return 0;
    }
    const LNINT count = servers.GetCount();
    for (LNINT i = 0; i < count; ++i) {
      try {
        const LNString name = servers[i];
        names.push_back(FromLNString(name));
      } catch (const LNException&) {
        // A server name that cannot be read is left out.
      }
    }
  } catch (const LNException& e) {
    SetNotesError(e.GetStatus());
    return 0;
  }
  return 1;
}

int NotesEngine::ListServerDatabases(std::u16string_view server, std::vector<std::u16string>& paths,
                                     std::vector<std::u16string>& names) {
  try {
    LNDatabaseArray databases;
    const LNSTATUS status = session_.GetDatabases(&databases, ToLNString(server), "", 5);
    if (status != LNNOERROR) {
      last_status_ = status;
      last_error_ = u"Unable to find database from server, please try after some time";
      return 0;
    }
    const LNINT count = databases.GetCount();
    LNSTATUS skipped = LNNOERROR;
    for (LNINT b = 0; b < count && !StopRequested(); ++b) {
      try {
        LNDatabase db = databases[b];
        Require(db.Open(0));
        const std::u16string file_name = FromLNString(db.GetFilename());
        const std::u16string file_path = FromLNString(db.GetFilepath());
        paths.push_back(file_path);
        names.push_back(file_name);
        Require(db.Close());
      } catch (const LNException& e) {
        // A database that cannot be opened or read is left out of both lists.
        skipped = e.GetStatus();
      }
    }
    // When no database at all could be opened the caller shows the last error text: it then
    // says why (a database that admits no one, say) rather than what an earlier call left.
    if (paths.empty() && skipped != LNNOERROR && !StopRequested()) SetNotesError(skipped);
    if (count == 0) {
      last_error_ = u"No file found in selected server";
      return 0;
    }
  } catch (const LNException& e) {
    SetNotesError(e.GetStatus());
    return 0;
  }
  return 1;
}

}  // namespace ostrel
