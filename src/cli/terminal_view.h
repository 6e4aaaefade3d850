// --verbose: every step of the run, one line each on standard error: each source of a list run
// as it is reached and as it ends, each folder as it starts ("Saving Folder 2 of 5 ..." and its
// name), and the items progress of the engine. On a terminal the item lines overwrite each
// other. The summary says how the run ended.
#pragma once

#include <ostream>
#include <string>

#include "cli/command_line_view.h"

namespace ostrel::cli {

class TerminalView : public CommandLineView {
 public:
  TerminalView(std::ostream& progress, bool overwrite_lines);

  void RunStarted(const RunStart& start) override;
  void SourceStarted(std::size_t index) override;
  void SourceEnded(std::size_t index, const SourceStatus& status) override;
  void FolderStarted(const FolderStart& folder) override;
  ProgressTarget* ItemsProgress() override { return &items_; }

 protected:
  void Message(std::u16string_view text) override { Line(text, false); }
  void Finish() override;

 private:
  class ItemsLine : public ProgressTarget {
   public:
    explicit ItemsLine(TerminalView& view) : view_(view) {}
    void SetPos(int) override {}
    void SetText(std::u16string_view text) override { view_.Line(text, true); }
    bool IsVisible() const override { return true; }

   private:
    TerminalView& view_;
  };

  void Line(std::u16string_view text, bool transient);
  void SourceLine(std::size_t index, SourceState state);

  bool overwrite_;
  bool list_run_ = false;
  bool pending_transient_ = false;
  ItemsLine items_{*this};
};

}  // namespace ostrel::cli
