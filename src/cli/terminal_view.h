// --verbose: every step of the run as the wizard words it, one line each on standard error:
// captions, the folder and item bar texts and the source statuses. On a terminal the item
// lines overwrite each other. The final captions that point at the wizard's buttons are left
// out; the summary says how the run ended.
#pragma once

#include <ostream>
#include <string>

#include "cli/command_line_view.h"

namespace ostrel::cli {

class TerminalView : public CommandLineView {
 public:
  TerminalView(std::ostream& progress, bool overwrite_lines);

  ProgressTarget& Bar(RunBar bar) override;
  void SetCaption(std::u16string_view text) override;
  void SetStatus(int row, std::u16string_view status) override;

 protected:
  void Message(std::u16string_view text) override { Line(text, false); }
  void Finish() override;

 private:
  class TextBar : public ProgressTarget {
   public:
    TextBar(TerminalView& view, bool transient) : view_(view), transient_(transient) {}
    void SetPos(int) override {}
    void SetText(std::u16string_view text) override { view_.Line(text, transient_); }
    bool IsVisible() const override { return true; }

   private:
    TerminalView& view_;
    bool transient_;
  };

  void Line(std::u16string_view text, bool transient);

  bool overwrite_;
  bool pending_transient_ = false;
  std::u16string last_caption_;
  TextBar folder_bar_{*this, false};
  TextBar item_bar_{*this, true};
};

}  // namespace ostrel::cli
