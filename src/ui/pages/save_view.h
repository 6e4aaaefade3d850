// C3MeskSaveNsfToPst: page 2 of the wizard, the saving step. When it is shown it asks the
// saving mode and starts the conversion run on a worker thread; the run reports through the
// page's RunView (caption line, folder, item and body bars, the per-source status list) and
// ends with the completion dialog. Stop asks whether to stop while the worker waits at its
// pause gate.
#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "ui/pages/run_view.h"
#include "ui/pages/common_base_view.h"
#include "ui/gui_forwarder.h"
#include "ui/pause_gate.h"

class QLabel;
class QTreeWidget;

namespace ostrel::ui {

class CTextProgressCtrl;
class ForwardedDialogs;
class PageRun;
class PageRunView;

class C3MeskSaveNsfToPst : public CMeskCommonBaseView {
  Q_OBJECT

 public:
  C3MeskSaveNsfToPst(CMainFrame& frame, QWidget* parent);
  ~C3MeskSaveNsfToPst() override;

  void OnNextStep() override;
  void OnBackStep() override;
  void OnExitStep() override;
  void OnStopStep() override;
  int OnPageActivated() override;
  int OnKey(KeyKind kind, int key) override;

  // The page's controls, written on the GUI thread (by the RunView's forwarded calls).
  CTextProgressCtrl* BarOf(RunBar bar) const;
  QLabel* CaptionLine() const { return caption_; }
  QTreeWidget* StatusList() const { return status_list_; }
  void SetCaptionText(const QString& text);
  void ShowCaptionLine(bool shown);
  void ShowStatusList(bool shown);
  void ClearStatusRows();
  void AddStatusRow(const QString& file, const QString& status, const QString& server);
  void SetStatus(int row, const QString& status);
  // running: Stop shown, Next, Back and Exit hidden; otherwise the reverse.
  void ShowRunButtons(bool running);
  void SetStepNumber(int step);
  std::optional<NewDestination> AskPathTooLong(const std::u16string& folder_name);
  void ShowCompletion(const QString& title, const std::u16string& folder, const CompletionFacts& facts);

  bool WorkerRunning() const { return worker_.joinable(); }
  // Set by a confirmed stop request (and by the page's end), cleared when a run starts.
  bool PageStopFlag() const { return page_stop_flag_.load() != 0; }

 signals:
  // The worker has ended and the page is idle again.
  void RunEnded();

 private:
  // Makes the run and starts its worker; false (after telling the user) when it cannot start.
  bool StartWorker();
  void WorkerEnded();
  void RequestStop();

  QLabel* caption_;
  QTreeWidget* status_list_;
  CTextProgressCtrl* folder_bar_;
  CTextProgressCtrl* item_bar_;
  CTextProgressCtrl* body_bar_;
  GuiForwarder forwarder_{this};
  PauseGate gate_;
  std::unique_ptr<PageRunView> view_;
  std::unique_ptr<ForwardedDialogs> worker_dialogs_;
  std::unique_ptr<PageRun> run_;
  std::thread worker_;
  std::atomic<int> page_stop_flag_{0};
};

}  // namespace ostrel::ui
