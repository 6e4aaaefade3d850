// The saving progress window "Saving Item(s)": modeless, shown while items are saved from the
// preview. Stop asks whether to stop; Yes sets the stop flag (read by the saving before each
// item) and hides the window, No clears it. A window whose stop flag is set hides itself
// within half a second. The window takes the focus when it opens; T (or Alt+T) pressed in it
// acts as Stop, as it does on the page.
#pragma once

#include <QDialog>

#include "platform/os/user_dialogs.h"

class QProgressBar;
class QTimer;
class QToolButton;

namespace ostrel::ui {

class CSavingProgressDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSavingProgressDlg(UserDialogs& dialogs, QWidget* parent = nullptr);

  // Bar to 0, the window shown, the stop flag cleared.
  void ShowProgress();
  // Bar to 100, the window hidden, the stop flag set.
  void HideProgress();
  void SetPos(int pos);
  bool StopFlag() const { return stop_flag_; }
  // The Stop button's action (also the hot key T of the preview page).
  void OnStop();

  QProgressBar* Bar() const { return bar_; }
  QToolButton* StopButton() const { return stop_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Tick();

  UserDialogs& dialogs_;
  QProgressBar* bar_;
  QToolButton* stop_;
  QTimer* timer_;
  bool stop_flag_ = false;
};

}  // namespace ostrel::ui
