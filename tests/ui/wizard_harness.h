// The wizard as GUI tests drive it: the real main frame with scripted dialogs (message boxes,
// questions and choosers answer from queues, the wizard's own dialogs run scripted actions)
// and a run whose body the test writes, or the program's own run.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "conversion/run_view.h"
#include "platform/os/user_dialogs.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/main_frame.h"

namespace ostrel::ui::test {

// What a scripted run does on the worker thread; stop is set by a confirmed stop request.
using RunBody = std::function<void(RunView& view, const std::atomic<bool>& stop)>;

// ScriptedDialogs with a hook that runs before each question is answered.
class HarnessDialogs : public ScriptedDialogs {
 public:
  std::function<void()> on_ask;
  Answer Ask(std::u16string_view text) override {
    if (on_ask) on_ask();
    return ScriptedDialogs::Ask(text);
  }
};

class WizardHarness {
 public:
  WizardHarness();
  ~WizardHarness();

  // Builds the frame (null when the engine could not start) and shows it.
  CMainFrame* Start();

  HarnessDialogs dialogs;
  ScriptedDialogRunner runner;
  RunBody run_body;
  // The run factory; empty: runs of run_body.
  RunFactory factory;
  int runs_made = 0;
  std::unique_ptr<CMainFrame> frame;
};

// Processes events until done() holds or timeout_ms passes; returns done().
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 20000);

// Texts of the message boxes shown so far, in order.
std::vector<std::u16string> MessageTexts(const ScriptedDialogs& dialogs);

// A scripted dialog action that clicks the dialog's OK button.
ScriptedDialogRunner::Action ClickOk();

}  // namespace ostrel::ui::test
