// The saving page's conversion run: the sources of the main frame's run inputs converted by
// ConvertSources exactly as the command line converts them, in this process or, when Advance
// Settings asks for more than one, by the command line's worker processes. DXL exports in the
// source list are imported first, into the run's private folder, and the status list shows
// them under their own paths.
#pragma once

#include <atomic>
#include <string>

#include "conversion/run_driver.h"
#include "platform/os/paths.h"
#include "platform/os/stop_flag.h"
#include "ui/pages/page_run.h"

namespace ostrel::ui {

class WizardRun : public PageRun {
 public:
  // Makes the run's private folder (on the GUI thread, as the factory is called there); throws
  // PathError when it cannot be made. options.run_folder is set to it.
  WizardRun(const PageRunParts& parts, RunOptions options);

  void Run() override;
  void RequestStop() override;

 private:
  PageRunParts parts_;
  PrivateRunFolder folder_;
  RunOptions options_;
  StopFlag stop_;
  std::atomic<bool> import_stop_{false};
};

// The run factory of the program: runs whose worker processes, when Advance Settings asks for
// more than one, are worker_program started as "worker_program --worker".
RunFactory ConversionRunFactory(std::string worker_program);

}  // namespace ostrel::ui
