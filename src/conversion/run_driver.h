// The entry of a conversion run for every front end: the wizard's run page and the command
// line call ConvertSources the same way. It works in a private run folder of its own and
// converts in this process (one worker) or spreads the sources over worker processes.
#pragma once

#include <stdexcept>
#include <string>

#include "conversion/run_inputs.h"
#include "conversion/run_result.h"
#include "conversion/run_events.h"
#include "notes/notes_engine.h"
#include "platform/os/paths.h"
#include "platform/os/stop_flag.h"
#include "platform/os/user_dialogs.h"
#include "report/resume.h"

namespace ostrel {

struct RunOptions {
  // Worker processes; 1 converts in this process, on the caller's thread.
  int jobs = 1;
  // The program started as "worker_program --worker" for each worker when jobs > 1
  // (WorkerProgram(), or an ostrelconv, which works as a worker too).
  std::string worker_program;
  // A resumed run: the items to skip, as converted by an earlier run. Not owned; may be null.
  const ResumeIndex* resume = nullptr;
  // Where every item's files are noted before they are made (report/item_journal.h); "" none.
  std::string journal_path;
  // The run folder the caller holds for this run, or null for one of the run's own. A caller
  // that runs ConvertSources on a worker thread makes the folder on its main thread first,
  // because making and removing one changes the process's environment.
  const PrivateRunFolder* run_folder = nullptr;
};

// Converts the sources of inputs (see ConversionRun and ParallelRun) and returns what the run
// did. The engine has its session started; a single-source run has the source open. events learn
// what happens, dialogs show the messages of the PDF hand-off (one worker; workers print theirs on
// their standard error). stop is polled between units of work; whoever sets it sets the
// engine's stop flag too. Throws PathError when the private run folder cannot be made, and
// JournalError when the journal cannot be opened.
struct JournalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The worker program beside the running program: "ostrelwork", which starts without the GUI
// libraries.
std::string WorkerProgram();

RunResult ConvertSources(NotesEngine& engine, RunInputs& inputs, RunEvents& events, UserDialogs& dialogs,
                         const StopFlag& stop, const RunOptions& options);

}  // namespace ostrel
