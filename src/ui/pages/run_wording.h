// The run's events in the saving page's words: the captions, the folder bar, the status rows
// of a list run, the run buttons and the completion dialog, on the page's RunView. The items
// and body progress the engine moves are the page's item and body bars. Sources the run
// reads under other paths (the mailboxes imported from DXL exports) are shown under the names
// the user gave them, in the status rows and the captions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "conversion/run_census.h"
#include "conversion/run_events.h"
#include "ui/pages/run_view.h"
#include "ui/pages/wizard_report.h"

namespace ostrel::ui {

class PageRunWording : public RunEvents {
 public:
  // names: (path the run reports, name to show) pairs. view is not owned.
  explicit PageRunWording(RunView& view, std::vector<std::pair<std::u16string, std::u16string>> names = {});

  // The report that records every item as it ends, and the census of the run, from which the
  // items not reached are named at the end. Neither is owned; both outlive the run.
  void SetReport(WizardReport* report, const RunCensus* census);

  void RunStarted(const RunStart& start) override;
  void SourceStarted(std::size_t index) override;
  void SourceConverting(std::size_t index) override;
  void SourceEnded(std::size_t index, const SourceStatus& status) override;
  void FolderStarted(const FolderStart& folder) override;
  void FolderInView(const FolderStart& folder) override { ShowFolder(folder); }
  void ItemEnded(const ItemRecord& outcome) override;
  void RunEnded(const RunResult& result) override;
  std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) override {
    return view_.AskPathTooLong(folder_name);
  }
  ProgressTarget* ItemsProgress() override { return &view_.Bar(RunBar::Item); }
  ProgressTarget* BodyProgress() override { return &view_.Bar(RunBar::Body); }

 private:
  // text with every reported path in it replaced by its name.
  std::u16string Named(std::u16string_view text) const;
  void ShowBars(bool shown);
  // The folder bar and the caption line for the folder.
  void ShowFolder(const FolderStart& folder);
  // The status row of source index, in a list run.
  void SetStatus(std::size_t index, SourceState state);

  RunView& view_;
  std::vector<std::pair<std::u16string, std::u16string>> names_;
  WizardReport* report_ = nullptr;
  const RunCensus* census_ = nullptr;
  bool list_run_ = false;
  std::vector<std::u16string> paths_;
};

// The status list's text of a source's state ("Process Completed", ...).
std::u16string_view StatusText(SourceState state);

}  // namespace ostrel::ui
