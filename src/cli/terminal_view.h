// The conversion run's surface on a terminal: bar texts and captions as progress lines on one
// stream (standard error), the status list kept for the summary. On a terminal the item lines
// overwrite each other; otherwise every line is printed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "conversion/run_view.h"

namespace ostrel::cli {

class TerminalView : public RunView {
 public:
  TerminalView(std::ostream& progress, bool overwrite_lines);

  ProgressTarget& Bar(RunBar bar) override;
  void ShowBar(RunBar, bool) override {}
  void SetCaption(std::u16string_view text) override;
  void ShowCaption(bool) override {}
  void ShowStatusList(bool) override {}
  void ClearStatusRows() override { rows_.clear(); }
  void AddStatusRow(std::u16string_view file, std::u16string_view, std::u16string_view) override {
    rows_.emplace_back(file);
  }
  void SetStatus(int row, std::u16string_view status) override;
  void ShowRunButtons(bool) override {}
  // Non-interactive: the folder is skipped with a message (it is also named in the summary).
  std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) override;
  void ShowCompletion(std::u16string_view title, std::u16string_view folder) override;

  // Title and folder of the completion dialog, for the summary.
  const std::u16string& CompletionTitle() const { return completion_title_; }
  const std::u16string& CompletionFolder() const { return completion_folder_; }

 private:
  class TextBar : public ProgressTarget {
   public:
    TextBar(TerminalView& view, bool shows_text) : view_(view), shows_text_(shows_text) {}
    void SetPos(int) override {}
    void SetText(std::u16string_view text) override;
    bool IsVisible() const override { return true; }

   private:
    TerminalView& view_;
    bool shows_text_;
  };

  void Line(std::u16string_view text, bool transient);

  std::ostream& out_;
  bool overwrite_;
  bool pending_transient_ = false;
  std::u16string last_caption_;
  std::vector<std::u16string> rows_;
  TextBar folder_bar_{*this, true};
  TextBar item_bar_{*this, true};
  TextBar body_bar_{*this, false};
  std::u16string completion_title_;
  std::u16string completion_folder_;
};

}  // namespace ostrel::cli
