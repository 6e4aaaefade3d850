// The Notes bracket of a worker thread: InitThread when made, TermThread when it goes, on a
// session object of the thread's own. Failures are swallowed: the engine's calls on an
// unadmitted thread then fail and report it themselves.
#pragma once

#include "platform/notesapi/lncppapi.h"

namespace ostrel {

class NotesThread {
 public:
  NotesThread() {
    try {
      session_.InitThread();
    } catch (const LNException&) {
    }
  }
  ~NotesThread() {
    try {
      session_.TermThread();
    } catch (const LNException&) {
    }
  }
  NotesThread(const NotesThread&) = delete;
  NotesThread& operator=(const NotesThread&) = delete;

 private:
  LNNotesSession session_;
};

}  // namespace ostrel
