// The conversion run's surface on the command line, the part every verbosity shares: no bars,
// captions, buttons or status list to show, the path-too-long prompt answered "skip the
// folder" with a message, the completion dialog kept for the summary, and every item's end
// handed to an observer (the report). --quiet uses it as it is: it shows only messages.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/source_names.h"
#include "conversion/run_view.h"

namespace ostrel::cli {

class CommandLineView : public RunView {
 public:
  // Messages go to progress (standard error).
  explicit CommandLineView(std::ostream& progress) : out_(progress) {}

  ProgressTarget& Bar(RunBar bar) override;
  void ShowBar(RunBar, bool) override {}
  void SetCaption(std::u16string_view) override {}
  void ShowCaption(bool) override {}
  void ShowStatusList(bool) override {}
  void ClearStatusRows() override { rows_.clear(); }
  void AddStatusRow(std::u16string_view file, std::u16string_view, std::u16string_view) override {
    rows_.emplace_back(file);
  }
  void SetStatus(int, std::u16string_view) override {}
  void ShowRunButtons(bool) override {}
  // Non-interactive: the folder is skipped with a message (it is also named in the summary).
  std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) override;
  void ShowCompletion(std::u16string_view title, std::u16string_view folder) override;
  void ItemEnded(const ItemOutcome& outcome) final;

  // Learns every item's end before it is shown; not owned, may be null.
  void SetItemObserver(ItemOutcomeSink* observer) { observer_ = observer; }
  // How the user named the sources; not owned, may be null (the run's paths are shown).
  void SetSourceNames(const SourceNames* names) { names_ = names; }

  // Title and folder (disk form) of the completion dialog, for the summary.
  const std::u16string& CompletionTitle() const { return completion_title_; }
  const std::u16string& CompletionFolder() const { return completion_folder_; }

 protected:
  // Shows text as a line of its own (mail data in it already made printable).
  virtual void Message(std::u16string_view text);
  virtual void ShowItem(const ItemOutcome&) {}
  // The run has ended: whatever is shown in place is finished.
  virtual void Finish() {}

  // The File Name of status row i ("" when there is none), as the user named the source.
  std::u16string RowFile(int row) const;
  // The user's name of the source the run reads at run_path.
  std::u16string SourceName(std::u16string_view run_path) const;

  std::ostream& out_;

 private:
  class SilentBar : public ProgressTarget {
   public:
    void SetPos(int) override {}
    void SetText(std::u16string_view) override {}
    bool IsVisible() const override { return true; }
  };

  SilentBar bar_;
  std::vector<std::u16string> rows_;
  ItemOutcomeSink* observer_ = nullptr;
  const SourceNames* names_ = nullptr;
  std::u16string completion_title_;
  std::u16string completion_folder_;
};

}  // namespace ostrel::cli
