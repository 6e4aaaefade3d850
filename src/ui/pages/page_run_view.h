// The saving page's RunView. Every call of the run's worker first passes the page's pause gate
// (so the worker waits while the user is asked whether to stop) and is then carried to the GUI
// thread in order; the path-too-long prompt and the completion dialog block the worker until
// the user has answered.
#pragma once

#include <array>
#include <functional>

#include "ui/pages/run_view.h"

namespace ostrel::ui {

class C3MeskSaveNsfToPst;
class GuiForwarder;
class PauseGate;

class PageRunView : public RunView {
 public:
  PageRunView(C3MeskSaveNsfToPst& page, GuiForwarder& forwarder, PauseGate& gate);

  ProgressTarget& Bar(RunBar bar) override;
  void ShowBar(RunBar bar, bool shown) override;
  void SetCaption(std::u16string_view text) override;
  void ShowCaption(bool shown) override;
  void ShowStatusList(bool shown) override;
  void ClearStatusRows() override;
  void AddStatusRow(std::u16string_view file, std::u16string_view status,
                    std::u16string_view server) override;
  void SetStatus(int row, std::u16string_view status) override;
  void ShowRunButtons(bool running) override;
  void Repaint() override;
  void SetStepNumber(int step) override;
  std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) override;
  void ShowCompletion(std::u16string_view title, std::u16string_view folder,
                      const CompletionFacts& facts) override;

 private:
  class ForwardedBar : public ProgressTarget {
   public:
    ForwardedBar(PageRunView& view, RunBar bar) : view_(view), bar_(bar) {}
    void SetPos(int pos) override;
    void SetText(std::u16string_view text) override;
    // The page's bars exist until the page closes the run's way to them.
    bool IsVisible() const override;

   private:
    PageRunView& view_;
    RunBar bar_;
  };

  // Passes the gate, then posts call to the page on the GUI thread.
  void Forward(std::function<void(C3MeskSaveNsfToPst&)> call);

  C3MeskSaveNsfToPst& page_;
  GuiForwarder& forwarder_;
  PauseGate& gate_;
  std::array<ForwardedBar, 3> bars_;
};

}  // namespace ostrel::ui
