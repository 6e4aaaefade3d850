/*
 * Builds the real main frame for GUI tests from the harness's scripted dialogs, its dialog runner
 * and a run factory, and adds helpers that pump events, read the messages shown and click OK.
 * Unless the test supplies its own factory, every run is a ScriptedRun that counts itself in
 * runs_made and calls run_body with the run view and a stop flag.
 */
#include "wizard_harness.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "ui/pages/page_run.h"

namespace ostrel::ui::test {

namespace {

// RequestStop may come from another thread than Run, hence the atomic flag. With an empty body,
// Run returns at once.
class ScriptedRun : public PageRun {
 public:
  ScriptedRun(RunBody body, RunView& view) : body_(std::move(body)), view_(view) {}
  void Run() override {
    if (body_) body_(view_, stop_);
  }
  void RequestStop() override { stop_.store(true); }

 private:
  RunBody body_;
  RunView& view_;
  std::atomic<bool> stop_{false};
};

}  // namespace

WizardHarness::WizardHarness() = default;
WizardHarness::~WizardHarness() = default;

CMainFrame* WizardHarness::Start() {
  // The lambda captures this, so the harness must outlive the frame. run_body is copied each time
  // a run is made, so a later change affects only the next run.
  RunFactory scripted = [this](const PageRunParts& parts) {
    ++runs_made;
    return std::make_unique<ScriptedRun>(run_body, parts.view);
  };
  frame = CMainFrame::Create({dialogs, runner, factory ? factory : scripted});
  if (frame) {
    frame->show();
    frame->activateWindow();
    // This waits for activation so that key clicks reach an active window; its result is not
    // checked.
    QTest::qWaitForWindowActive(frame.get());
  }
  return frame.get();
}

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer timer;
  timer.start();
  // Each round handles events for up to 20 ms and then sleeps 2 ms. The final call to done() lets
  // a condition that became true during the last round still count.
  while (!done() && timer.elapsed() < timeout_ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return done();
}

std::vector<std::u16string> MessageTexts(const ScriptedDialogs& dialogs) {
  std::vector<std::u16string> texts;
  for (const ScriptedDialogs::Shown& shown : dialogs.messages) texts.push_back(shown.text);
  return texts;
}

ScriptedDialogRunner::Action ClickOk() {
  return [](QDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    // This does nothing when the dialog has no button box or no OK button.
    if (box && box->button(QDialogButtonBox::Ok)) box->button(QDialogButtonBox::Ok)->click();
  };
}

}  // namespace ostrel::ui::test
