// The wait window "Please wait while current process finishes": modeless, owned by the main
// frame, shown while a visible mailbox scan or an item listing works. It has a text line, a
// text progress bar and Stop, which asks the page now shown to stop (UWM_STOP_REQUEST). A
// window shown other than through ShowScanProgress hides itself within half a second. T (or
// Alt+T) pressed in the window acts as Stop.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;
class QToolButton;

namespace ostrel::ui {

class CTextProgressCtrl;

class CWaitDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CWaitDlg(QWidget* parent = nullptr);

  // Bar to 0, the text stored with the bar, the window shown, the shown flag set.
  void ShowScanProgress(const QString& text);
  // Bar to 100, the window hidden, the shown flag cleared.
  void HideScanProgress();
  bool ShownFlag() const { return shown_flag_; }

  // The text line and the bar, moved by the scan and the listing.
  void SetLineText(const QString& text);
  QString LineText() const;
  CTextProgressCtrl* Bar() const { return bar_; }
  QToolButton* StopButton() const { return stop_; }

 signals:
  // Stop was clicked: the frame hands this to the wizard host as a stop request.
  void StopRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Tick();

  QLabel* line_;
  CTextProgressCtrl* bar_;
  QToolButton* stop_;
  QTimer* timer_;
  bool shown_flag_ = false;
};

}  // namespace ostrel::ui
