/*
 * Progress window for saving, modeless, with a 0–100 bar, a Stop button and a 500 ms timer.
 * ShowProgress, SetPos and HideProgress drive the bar. stop_flag_ is set by HideProgress and a
 * confirmed Stop, and cleared by ShowProgress and a declined Stop. Tick hides the window whenever
 * it is visible while the flag is set.
 */
#include "ui/dialogs/saving_progress_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/widgets/flat_button.h"
#include "ui/widgets/icons.h"

namespace ostrel::ui {

CSavingProgressDlg::CSavingProgressDlg(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Saving Item(s)"));
  setModal(false);
  auto* text = new QLabel(QStringLiteral("Please wait while current process is finishes"), this);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setMinimumWidth(400);
  stop_ = NewFlatButton(QStringLiteral("S&top"), ThemeIcon("process-stop", QStyle::SP_BrowserStop),
                        QStringLiteral("Stop current processing."), this);
  connect(stop_, &QToolButton::clicked, this, &CSavingProgressDlg::OnStop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(bar_);
  layout->addWidget(stop_, 0, Qt::AlignRight);

  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &CSavingProgressDlg::Tick);
  // The timer runs from construction for the window's whole life, visible or not.
  timer_->start(500);
}

void CSavingProgressDlg::ShowProgress() {
  bar_->setValue(0);
  show();
  // The flag is cleared after show(), so a pending stop is forgotten when a new save starts.
  stop_flag_ = false;
}

void CSavingProgressDlg::HideProgress() {
  bar_->setValue(100);
  hide();
  stop_flag_ = true;
}

void CSavingProgressDlg::SetPos(int pos) { bar_->setValue(pos); }

// Declining clears the flag even if HideProgress had set it.
void CSavingProgressDlg::OnStop() {
  if (dialogs_.Ask(u"Are you sure, you want stop the saving files ?") == Answer::Yes) {
    stop_flag_ = true;
    hide();
  } else {
    stop_flag_ = false;
  }
}

void CSavingProgressDlg::keyPressEvent(QKeyEvent* event) {
  // Only the key code is compared, so T with any modifier, such as Alt+T for "S&top", asks to
  // stop; other keys get QDialog's handling.
  if (event->key() != Qt::Key_T) return QDialog::keyPressEvent(event);
  OnStop();
}

void CSavingProgressDlg::Tick() {
  // Catches a window that is shown again while a stop is set, hiding it within 500 ms.
  if (isVisible() && stop_flag_) hide();
}

}  // namespace ostrel::ui
