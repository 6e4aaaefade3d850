// The conversion run as the saving page drives it: made for one start of the page, run on the
// page's worker thread, stopped from the GUI thread.
#pragma once

#include <functional>
#include <memory>

#include "conversion/run_inputs.h"
#include "conversion/run_view.h"
#include "notes/notes_engine.h"
#include "platform/os/user_dialogs.h"

namespace ostrel::ui {

class PageRun {
 public:
  virtual ~PageRun() = default;
  // The worker procedure: converts the sources of the main frame's run inputs, reporting
  // through the RunView the run was made with. Runs on the page's worker thread.
  virtual void Run() = 0;
  // A confirmed stop request: the run's and the engine's stop flags. From the GUI thread,
  // while Run may be working.
  virtual void RequestStop() = 0;
};

// What the run of one start of the saving page works with. The engine and the run inputs are
// the main frame's; view and dialogs may be called from the worker, which they hold at the
// page's pause gate and whose calls they carry to the GUI thread.
struct PageRunParts {
  NotesEngine& engine;
  RunInputs& inputs;
  RunView& view;
  UserDialogs& dialogs;
};

// Makes the run of one start of the saving page, on the GUI thread. Throws PathError when the
// run's private folder cannot be made.
using RunFactory = std::function<std::unique_ptr<PageRun>(const PageRunParts& parts)>;

}  // namespace ostrel::ui
