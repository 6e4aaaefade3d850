/*
 * Builds the wait window from a cream text line, a text progress bar and a Stop button, whose
 * click is passed on as StopRequested. ShowScanProgress and HideScanProgress set shown_flag_ each
 * time they show or hide the window. A timer started in the constructor uses that flag to hide any
 * window shown some other way. Every show and every hide puts "Please wait..." back in the line,
 * and paintEvent draws a bevelled border over the dialog.
 */
#include "ui/dialogs/wait_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/widgets/flat_button.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/paper.h"
#include "ui/widgets/text_progress_bar.h"

namespace ostrel::ui {

namespace {

const QColor kCream(255, 254, 239);
constexpr int kTickMs = 500;
const QString kPleaseWait = QStringLiteral("Please wait...");

}  // namespace

CWaitDlg::CWaitDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Please wait while current process finishes"));
  setModal(false);
  line_ = new QLabel(this);
  line_->setTextFormat(Qt::PlainText);
  line_->setWordWrap(true);
  line_->setAutoFillBackground(true);
  SetPaperColours(line_, kCream);
  line_->setMinimumSize(420, 60);
  line_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  bar_ = new CTextProgressCtrl(this);
  stop_ = NewFlatButton(QStringLiteral("S&top"), ThemeIcon("process-stop", QStyle::SP_BrowserStop),
                        QStringLiteral("Stop current processing."), this);
  // The frame connects StopRequested to the host; this dialog never stops anything itself.
  connect(stop_, &QToolButton::clicked, this, &CWaitDlg::StopRequested);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(line_);
  layout->addWidget(bar_);
  layout->addWidget(stop_, 0, Qt::AlignRight);

  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &CWaitDlg::Tick);
  // The timer starts in the constructor and keeps running while the window is hidden.
  timer_->start(kTickMs);
}

void CWaitDlg::ShowScanProgress(const QString& text) {
  bar_->SetPos(0);
  bar_->SetText(text);
  show();
  shown_flag_ = true;
}

void CWaitDlg::HideScanProgress() {
  bar_->SetPos(100);
  hide();
  shown_flag_ = false;
}

void CWaitDlg::SetLineText(const QString& text) { line_->setText(text); }

QString CWaitDlg::LineText() const { return line_->text(); }

void CWaitDlg::Tick() {
  if (isVisible() && !shown_flag_) hide();
}

void CWaitDlg::keyPressEvent(QKeyEvent* event) {
  // Any T press clicks Stop, whatever modifiers are held. Every other key gets the dialog's usual
  // handling.
  if (event->key() != Qt::Key_T) return QDialog::keyPressEvent(event);
  stop_->click();
}

void CWaitDlg::showEvent(QShowEvent* event) {
  // Both show and hide reset the line, so a new show never starts with the previous run's text.
  SetLineText(kPleaseWait);
  QDialog::showEvent(event);
}

void CWaitDlg::hideEvent(QHideEvent* event) {
  SetLineText(kPleaseWait);
  QDialog::hideEvent(event);
}

void CWaitDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  // Shrunk by one because a rectangle drawn with a one-pixel pen covers its width plus one. Each
  // further ring is inset by one more pixel, and the innermost ring has white top and left edges
  // and cream bottom and right edges.
  QRect edge = rect().adjusted(0, 0, -1, -1);
  painter.setPen(Qt::black);
  painter.drawRect(edge);
  edge.adjust(1, 1, -1, -1);
  painter.setPen(QColor(255, 255, 0));
  painter.drawRect(edge);
  edge.adjust(1, 1, -1, -1);
  painter.setPen(Qt::white);
  painter.drawLine(edge.topLeft(), edge.topRight());
  painter.drawLine(edge.topLeft(), edge.bottomLeft());
  painter.setPen(kCream);
  painter.drawLine(edge.bottomLeft(), edge.bottomRight());
  painter.drawLine(edge.topRight(), edge.bottomRight());
}

}  // namespace ostrel::ui
