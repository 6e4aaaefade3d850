// A RunView that shows each source under the name the user gave it: a run whose sources were
// replaced by other paths (the mailboxes imported from DXL exports) reports those paths, and
// this view puts the user's names back into the status rows and the captions before it hands
// every call on to the view it wraps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "conversion/run_view.h"

namespace ostrel {

class SourceNamesView : public RunView {
 public:
  // names: (path the run reports, name to show) pairs. view is not owned.
  SourceNamesView(RunView& view, std::vector<std::pair<std::u16string, std::u16string>> names);

  ProgressTarget& Bar(RunBar bar) override { return view_.Bar(bar); }
  void ShowBar(RunBar bar, bool shown) override { view_.ShowBar(bar, shown); }
  void SetCaption(std::u16string_view text) override;
  void ShowCaption(bool shown) override { view_.ShowCaption(shown); }
  void ShowStatusList(bool shown) override { view_.ShowStatusList(shown); }
  void ClearStatusRows() override { view_.ClearStatusRows(); }
  void AddStatusRow(std::u16string_view file, std::u16string_view status, std::u16string_view server) override;
  void SetStatus(int row, std::u16string_view status) override { view_.SetStatus(row, status); }
  void ShowRunButtons(bool running) override { view_.ShowRunButtons(running); }
  void Repaint() override { view_.Repaint(); }
  void SetStepNumber(int step) override { view_.SetStepNumber(step); }
  std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) override {
    return view_.AskPathTooLong(folder_name);
  }
  void ShowCompletion(std::u16string_view title, std::u16string_view folder) override {
    view_.ShowCompletion(title, folder);
  }

 private:
  // text with every reported path in it replaced by its name.
  std::u16string Named(std::u16string_view text) const;

  RunView& view_;
  std::vector<std::pair<std::u16string, std::u16string>> names_;
};

}  // namespace ostrel
