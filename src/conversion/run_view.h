// What a conversion run shows and asks while it works: the surface of the saving step that the
// wizard's page, the command line and tests implement. All calls come from the run's worker
// thread; an implementation that owns windows forwards them to its user-interface thread in
// order, and blocks the worker for the answer of a question.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "notes/progress.h"
#include "render/save_target.h"

namespace ostrel {

enum class RunBar { Folder, Item, Body };

// The answer of the path-too-long prompt: a new destination root and output folder name.
struct NewDestination {
  std::u16string folder_path;
  std::u16string file_name;
};

class RunView {
 public:
  virtual ~RunView() = default;

  // The three bars (0 to 100, with a window text). The run hands the item and body bars to
  // the engine, which moves them while it saves items and reads bodies.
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
  // The completion dialog, modal: its title and the output folder it points at.
  virtual void ShowCompletion(std::u16string_view title, std::u16string_view folder) = 0;

  // Beyond the wizard's surface, for front ends that follow the run item by item (the command
  // line's progress line and report): a folder of a source is started (its name with the
  // trailing "\"), and an item has ended, whatever became of it (skipped as already converted
  // included). In a run with worker processes these come from every worker, in the order the
  // parent reads them.
  virtual void FolderStarted(std::u16string_view source, std::u16string_view folder) {
    (void)source;
    (void)folder;
  }
  virtual void ItemEnded(const ItemOutcome& outcome) { (void)outcome; }
};

}  // namespace ostrel
