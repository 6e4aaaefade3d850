// The worker side of a parallel conversion: the process that `ostrelconv --worker` runs, started
// by ParallelRun. It makes its own private run folder, reads the settings and then one task at
// a time from its input (see worker_protocol.h), saves each task's folders with a
// single-source ConversionRun, and reports what the run shows and its result on its output.
//
// SIGTERM asks it to stop after the current item; SIGINT is left to the parent, which passes
// a stop on to its workers. It ends when its parent dies.
#pragma once

#include <istream>
#include <ostream>

#include "notes/notes_engine.h"

namespace ostrel {

// Returns the exit status: 0 after the input has ended (or a stop), 1 when the run folder
// cannot be made, 2 on input that is not the parent's protocol.
int RunWorker(NotesEngine& engine, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace ostrel
