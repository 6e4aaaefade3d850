/*
 * Builds the saving page's widgets and runs one conversion. Activating the page asks for a saving
 * mode, holds the engine's stop flag for a quiet period, then makes the run and starts it on a
 * worker thread. The worker reports through the PageRunView and ForwardedDialogs, which share the
 * page's forwarder and pause gate; the widget setters here are what those forwarded calls write on
 * the GUI thread. When the run returns, the worker posts WorkerEnded through the forwarder, which
 * joins the thread, drops the run and emits RunEnded. Stop closes the gate while the question is
 * open.
 */
#include "ui/pages/save_view.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "naming/backslash_path.h"
#include "ui/dialogs/completion_dialog.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/dialogs/forwarded_dialogs.h"
#include "ui/dialogs/long_path_dialog.h"
#include "ui/main_frame.h"
#include "ui/pages/page_run.h"
#include "ui/pages/page_run_view.h"
#include "ui/qt_text.h"
#include "ui/dialogs/saving_mode_dialog.h"
#include "ui/widgets/text_progress_bar.h"

namespace ostrel::ui {

namespace {

// Before a run starts the engine's stop flag stays set this long, so that engine work still
// running for the preview or a scan sees it and ends first.
constexpr int kEngineQuietMs = 2000;
// The caption line is at least this high, as in the design.
constexpr int kCaptionHeight = 40;

}  // namespace

C3MeskSaveNsfToPst::C3MeskSaveNsfToPst(CMainFrame& frame, QWidget* parent)
    : CMeskCommonBaseView(frame, parent) {
  // One row per source, with columns file, status and server. Rows cannot be selected, and
  // SetStatus rewrites only column 1.
  status_list_ = new QTreeWidget(this);
  status_list_->setColumnCount(3);
  status_list_->setHeaderLabels(
      {QStringLiteral("File Name"), QStringLiteral("Status"), QStringLiteral("Server")});
  status_list_->header()->resizeSection(0, 300);
  status_list_->header()->resizeSection(1, 200);
  status_list_->header()->resizeSection(2, 200);
  status_list_->header()->setSectionsClickable(false);
  status_list_->setRootIsDecorated(false);
  status_list_->setSelectionMode(QAbstractItemView::NoSelection);
  status_list_->setTextElideMode(Qt::ElideMiddle);

  caption_ = new QLabel(this);
  caption_->setTextFormat(Qt::PlainText);
  caption_->setWordWrap(true);
  caption_->setFrameShape(QFrame::StyledPanel);
  caption_->setMargin(4);
  QFont bold = caption_->font();
  bold.setBold(true);
  caption_->setFont(bold);

  // The bars are made in the order body, item, folder, and the layout loop below adds them in that
  // same order.
  body_bar_ = new CTextProgressCtrl(this);
  item_bar_ = new CTextProgressCtrl(this);
  folder_bar_ = new CTextProgressCtrl(this);
  caption_->setMinimumHeight(kCaptionHeight);

  // The status list fills the upper half of the page; below it, 20 pixels apart, the caption
  // line and the body, item and folder bars.
  QVBoxLayout* content = ContentLayout();
  content->setContentsMargins(50, 20, 50, 0);
  content->setSpacing(20);
  content->addWidget(status_list_, 1);
  content->addWidget(caption_);
  for (QWidget* bar : {body_bar_, item_bar_, folder_bar_}) content->addWidget(bar);
  content->addStretch(1);
  // The view and the worker's dialogs share forwarder_ and gate_ with the page. Both are declared
  // before view_, so they are already built here.
  view_ = std::make_unique<PageRunView>(*this, forwarder_, gate_);
  worker_dialogs_ = std::make_unique<ForwardedDialogs>(frame.Dialogs(), forwarder_, gate_);
  SetCurrentStep(2);
}

C3MeskSaveNsfToPst::~C3MeskSaveNsfToPst() {
  // The worker's calls to this page stop here; a worker waiting at the gate or for an answer
  // goes on, sees the stop and ends after the item in hand.
  forwarder_.Close();
  // The stop is requested before the gate opens, so a worker released from a pause sees it at
  // once. Joining last keeps the thread from outliving the members it uses.
  RequestStop();
  gate_.Open();
  if (worker_.joinable()) worker_.join();
}

// Body, and any value other than Folder or Item, falls through to the body bar.
CTextProgressCtrl* C3MeskSaveNsfToPst::BarOf(RunBar bar) const {
  switch (bar) {
    case RunBar::Folder: return folder_bar_;
    case RunBar::Item: return item_bar_;
    case RunBar::Body: break;
  }
  return body_bar_;
}

void C3MeskSaveNsfToPst::SetCaptionText(const QString& text) { caption_->setText(text); }

void C3MeskSaveNsfToPst::ShowCaptionLine(bool shown) { caption_->setVisible(shown); }

void C3MeskSaveNsfToPst::ShowStatusList(bool shown) { status_list_->setVisible(shown); }

void C3MeskSaveNsfToPst::ClearStatusRows() { status_list_->clear(); }

// The tree widget owns the new row. The tool tip carries the full name, since the column elides it
// in the middle.
void C3MeskSaveNsfToPst::AddStatusRow(const QString& file, const QString& status, const QString& server) {
  auto* row = new QTreeWidgetItem(status_list_, {file, status, server});
  row->setToolTip(0, file);
}

// topLevelItem gives null for a row out of range, so a status for a row not yet added, or one
// already cleared, is dropped.
void C3MeskSaveNsfToPst::SetStatus(int row, const QString& status) {
  if (QTreeWidgetItem* item = status_list_->topLevelItem(row)) item->setText(1, status);
}

void C3MeskSaveNsfToPst::ShowRunButtons(bool running) {
  ShowButton(StepButton::Stop, running);
  for (StepButton id : {StepButton::Next, StepButton::Back, StepButton::Exit}) ShowButton(id, !running);
}

void C3MeskSaveNsfToPst::SetStepNumber(int step) { Frame().SetCurrentStepNumber(step); }

// Runs the long-path dialog modally through the frame's runner. A rejected dialog gives nullopt;
// otherwise the result is the folder and file name that were entered.
std::optional<NewDestination> C3MeskSaveNsfToPst::AskPathTooLong(const std::u16string& folder_name) {
  CLongPathDlg dialog(folder_name, Frame().Dialogs(), this);
  if (Frame().Runner().Exec(dialog) != QDialog::Accepted) return std::nullopt;
  return NewDestination{dialog.Folder(), dialog.FileName()};
}

void C3MeskSaveNsfToPst::ShowCompletion(const QString& title, const std::u16string& folder,
                                        const CompletionFacts& facts) {
  // The folder is turned into a disk path for display, and the dialog's result is not read.
  CCompletionDlg dialog(title, QString::fromStdString(ToDiskPath(folder)), Frame().Dialogs(), this);
  dialog.SetFacts(facts);
  Frame().Runner().Exec(dialog);
}

int C3MeskSaveNsfToPst::OnPageActivated() {
  // The frame hands keys to the page of its current step number; this page takes them from
  // its arrival on, not only once a run has started a source.
  Frame().SetCurrentStepNumber(3);
  // What the run fills is hidden and its text cleared until the worker starts. Stop shows while
  // the mode is asked; a cancelled mode dialog reverses the buttons and marks the frame idle.
  caption_->hide();
  for (RunBar bar : {RunBar::Folder, RunBar::Item, RunBar::Body}) {
    BarOf(bar)->SetText(QString());
    BarOf(bar)->hide();
  }
  status_list_->hide();
  ShowRunButtons(true);

  CSavingModeDlg mode_dialog(this);
  if (Frame().Runner().Exec(mode_dialog) != QDialog::Accepted) {
    ShowRunButtons(false);
    Frame().SetRunning(false);
    return 1;
  }
  // The mode goes both to the engine and to the inputs the run will be made from.
  const SavingMode mode = mode_dialog.Mode();
  Frame().Engine().SetSavingMode(mode);
  Frame().Inputs().saving_mode = mode;
  Frame().Engine().RequestStop();
  // After the quiet period the engine and page stop flags are cleared before the worker starts, so
  // a stop raised for earlier work does not end the new run. The caption shows only if the worker
  // started.
  QTimer::singleShot(kEngineQuietMs, this, [this] {
    Frame().Engine().ClearStop();
    page_stop_flag_.store(0);
    if (StartWorker()) caption_->show();
  });
  return 1;
}

bool C3MeskSaveNsfToPst::StartWorker() {
  if (worker_.joinable()) worker_.join();  // the last run's worker, already past its end
  // A PathError while making the run is shown to the user. When no run exists afterwards, the idle
  // buttons come back and the function returns false.
  try {
    if (Frame().MakeRun())
      run_ = Frame().MakeRun()({Frame().Engine(), Frame().Inputs(), *view_, *worker_dialogs_});
  } catch (const PathError& e) {
    Frame().Dialogs().ShowMessage(u"The conversion cannot start :\r\n" + Utf8ToUtf16(e.what()),
                                  MessageIcon::Error);
  }
  if (!run_) {
    ShowRunButtons(false);
    return false;
  }
  Frame().SetRunning(true);
  // The worker only runs the run and then posts WorkerEnded. All cleanup happens on the GUI
  // thread.
  worker_ = std::thread([this] {
    run_->Run();
    forwarder_.Post([this] { WorkerEnded(); });
  });
  return true;
}

// Reached through the forwarder just after the worker's Run returns, so the join waits only for
// the thread's last steps.
void C3MeskSaveNsfToPst::WorkerEnded() {
  if (worker_.joinable()) worker_.join();
  run_.reset();
  Frame().SetRunning(false);
  emit RunEnded();
}

// The stop is raised in three places: the page flag read by PageStopFlag, the engine, and the run
// if one exists.
void C3MeskSaveNsfToPst::RequestStop() {
  page_stop_flag_.store(1);
  Frame().Engine().RequestStop();
  if (run_) run_->RequestStop();
}

// The gate closes only while a worker exists, so the worker pauses at its next gate check while
// the question is open. The gate reopens whatever the answer, and No lets the run go on.
void C3MeskSaveNsfToPst::OnStopStep() {
  const bool working = WorkerRunning();
  if (working) gate_.Close();
  if (Frame().Dialogs().Ask(u"Are you sure you want to stop the saving process ?") == Answer::Yes)
    RequestStop();
  if (working) gate_.Open();
}

void C3MeskSaveNsfToPst::OnNextStep() { Frame().ShowNextPage(-1); }

// A list run leaves through ShowNextPage(-1), the same call as Next. A single-source run goes back
// through ShowPreviousPage(2).
void C3MeskSaveNsfToPst::OnBackStep() {
  if (Frame().Inputs().source_mode == SourceMode::List) {
    Frame().ShowNextPage(-1);
  } else {
    Frame().ShowPreviousPage(2);
  }
}

void C3MeskSaveNsfToPst::OnExitStep() { Frame().close(); }

// Left and Right move focus only while Back and Next are shown. Tab cycles Exit, Back and Next.
// Return acts only on a focused Next or Back, and T asks to stop. Handled keys return 1; any other
// key returns 0.
int C3MeskSaveNsfToPst::OnKey(KeyKind, int key) {
  QPushButton* next = Button(StepButton::Next);
  QPushButton* back = Button(StepButton::Back);
  switch (key) {
    case Qt::Key_Left:
      if (BackNextShown()) back->setFocus();
      return 1;
    case Qt::Key_Right:
      if (BackNextShown()) next->setFocus();
      return 1;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      MoveFocusInCycle({Button(StepButton::Exit), back, next}, key == Qt::Key_Backtab);
      return 1;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (QApplication::focusWidget() == next)
        OnNextStep();
      else if (QApplication::focusWidget() == back)
        OnBackStep();
      return 1;
    case Qt::Key_T: OnStopStep(); return 1;
    default: return 0;
  }
}

}  // namespace ostrel::ui
