// The dialog shown before a conversion when Ghostscript is not installed: what to do, and a
// link that opens the Ghostscript download page.
#pragma once

#include <QDialog>

#include "platform/os/user_dialogs.h"

class QLabel;

namespace ostrel::ui {

class CGhostscriptDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CGhostscriptDlg(UserDialogs& dialogs, QWidget* parent = nullptr);

  QLabel* Link() const { return link_; }

 private:
  QLabel* link_;
};

// True when a Ghostscript registry key opens ("SOFTWARE\AFPL Ghostscript" or
// "SOFTWARE\GPL Ghostscript" under HKEY_LOCAL_MACHINE).
bool GhostscriptInstalled();

}  // namespace ostrel::ui
