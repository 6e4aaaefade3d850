// The conversion run as the saving page drives it: made for one start of the page with the
// page's RunView, run on the page's worker thread, stopped from the GUI thread.
#pragma once

#include <functional>
#include <memory>

#include "conversion/run_view.h"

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

// Makes the run of one start of the saving page.
using RunFactory = std::function<std::unique_ptr<PageRun>(RunView& view)>;

}  // namespace ostrel::ui
