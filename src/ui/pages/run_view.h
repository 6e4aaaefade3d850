// The saving page as the run's worker thread reaches it: its three bars, the caption line, the
// status list of a list run, the run buttons, the step number, the path-too-long prompt and
// the completion dialog. PageRunView carries these calls to the page; PageRunWording turns the
// run's events into them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "conversion/run_events.h"
#include "notes/progress.h"
#include "ui/pages/run_facts.h"

namespace ostrel::ui {

enum class RunBar { Folder, Item, Body };

class RunView {
 public:
  virtual ~RunView() = default;

  // The three bars (0 to 100, with a window text).
  virtual ProgressTarget& Bar(RunBar bar) = 0;
  virtual void ShowBar(RunBar bar, bool shown) = 0;

  // The caption line above the bars.
  virtual void SetCaption(std::u16string_view text) = 0;
  virtual void ShowCaption(bool shown) = 0;

  // The status list of a list run: one row per source with "File Name", "Status", "Server".
  virtual void ShowStatusList(bool shown) = 0;
  virtual void ClearStatusRows() = 0;
  virtual void AddStatusRow(std::u16string_view file, std::u16string_view status,
                            std::u16string_view server) = 0;
  virtual void SetStatus(int row, std::u16string_view status) = 0;

  // running: Stop shown, Next, Back and Exit hidden; otherwise the reverse.
  virtual void ShowRunButtons(bool running) = 0;
  virtual void Repaint() {}
  // The wizard's current step number (3 while a source is saved).
  virtual void SetStepNumber(int) {}

  // The path-too-long prompt for the folder: a new destination, or nullopt to skip the folder.
  virtual std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) = 0;
  // The completion dialog, modal: its title, the output folder it points at, and what the run
  // did (the facts, and its report to open).
  virtual void ShowCompletion(std::u16string_view title, std::u16string_view folder,
                              const CompletionFacts& facts) = 0;
};

}  // namespace ostrel::ui
