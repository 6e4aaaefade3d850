#include "conversion/run_driver.h"

#include <optional>

#include "conversion/conversion_run.h"
#include "conversion/parallel_run.h"
#include "platform/os/install_layout.h"

namespace ostrel {

std::string WorkerProgram() { return HelperProgram("ostrelwork"); }

RunResult ConvertSources(NotesEngine& engine, RunInputs& inputs, RunEvents& events, UserDialogs& dialogs,
                         const StopFlag& stop, const RunOptions& options) {
  // Every conversion works in a private run folder of its own, so that two conversions at once
  // never share the work files of their print chains: the caller's, or one made here.
  std::optional<PrivateRunFolder> own_folder;
  if (!options.run_folder) own_folder.emplace();
  if (options.jobs > 1) {
    ParallelRun run(engine, inputs, events, stop, options.jobs, options.worker_program);
    run.SetResume(options.resume);
    run.SetJournalPath(options.journal_path);
    run.RunConversion();
    return run.Result();
  }
  std::string error;
  std::optional<ItemJournal> journal =
      options.journal_path.empty() ? std::nullopt : ItemJournal::Open(options.journal_path, &error);
  if (!error.empty()) throw JournalError(error);
  ConversionRun run(engine, inputs, events, dialogs, stop);
  run.SetResume(options.resume);
  run.SetJournal(journal ? &*journal : nullptr);
  run.RunConversion();
  return run.Result();
}

}  // namespace ostrel
