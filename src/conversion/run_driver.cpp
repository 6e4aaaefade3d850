#include "conversion/run_driver.h"

#include "conversion/conversion_run.h"
#include "conversion/parallel_run.h"
#include "platform/os/paths.h"

namespace ostrel {

RunResult ConvertSources(NotesEngine& engine, RunInputs& inputs, RunView& view, UserDialogs& dialogs,
                         const StopFlag& stop, const RunOptions& options) {
  // Every conversion works in a private run folder of its own, so that two conversions at once
  // never share the work files of their print chains.
  const PrivateRunFolder run_folder;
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
