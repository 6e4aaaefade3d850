/*
 * Starts and ends the engine's Notes session, closes its database, and records failure statuses
 * with their Notes message text.
 */
#include "notes/notes_engine.h"

namespace ostrel {

NotesEngine::~NotesEngine() { Close(); }

int NotesEngine::Initialize() {
  // Set before the session starts so its failures raise; the catch below turns them back into a
  // status.
  LNSetThrowAllErrorsGlobal(TRUE);
  // Initializing again ends the earlier session first.
  if (session_started_) Close();
  try {
    last_status_ = session_.Initialize();
  } catch (const LNException& e) {
    last_status_ = e.GetStatus();
  }
  if (last_status_ != LNNOERROR) {
    last_error_ = u"Unable to initlise lotus notes";
    session_started_ = 0;
    return 0;
  }
  if (StopRequested()) return 0;
  session_started_ = 1;
  return 1;
}

void NotesEngine::CloseDatabase() {
  if (database_open_) {
    try {
      database_.Close();
    } catch (const LNException&) {
    }
  }
  // Cleared even when Close raised, so the database is not closed twice.
  database_open_ = 0;
}

void NotesEngine::Close() {
  CloseDatabase();
  if (session_started_) {
    try {
      session_.Term(0);
    } catch (const LNException&) {
    }
  }
  // Cleared so that a second Close (the destructor after the frame's own) does nothing.
  session_started_ = 0;
}

void NotesEngine::SetNotesError(LNSTATUS status) {
  last_status_ = status;
  last_error_ = NotesErrorText(status);
}

}  // namespace ostrel
