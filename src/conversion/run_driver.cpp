#include "conversion/run_driver.h"

#include <optional>

#include "conversion/conversion_run.h"
#include "conversion/parallel_run.h"

namespace ostrel {

RunResult ConvertSources(NotesEngine& engine, RunInputs& inputs, RunView& view, UserDialogs& dialogs,
                         const StopFlag& stop, const RunOptions& options) {
  // Every conversion works in a private run folder of its own, so that two conversions at once
  // never share the work files of their print chains: the caller's, or one made here.
  std::optional<PrivateRunFolder> own_folder;
  if (!options.run_folder) own_folder.emplace();
  if (options.jobs > 1) {
    ParallelRun run(engine, inputs, view, stop, options.jobs, options.worker_program);
    run.RunConversion();
    return run.Result();
  }
  ConversionRun run(engine, inputs, view, dialogs, stop);
  run.RunConversion();
  return run.Result();
}

}  // namespace ostrel
