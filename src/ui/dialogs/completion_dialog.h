// The completion dialog: on white, "PDF File(s) have been saved at the following location :-"
// above a link to the output folder, which opens the folder; its title says how the saving
// ended ("Saving Complete" or "Process aborted by user").
#pragma once

#include <QDialog>

#include "platform/os/user_dialogs.h"

class QLabel;

namespace ostrel::ui {

class CCompletionDlg : public QDialog {
  Q_OBJECT

 public:
  // folder: the output folder as it is on disk, without a trailing separator.
  CCompletionDlg(const QString& title, const QString& folder, UserDialogs& dialogs,
                 QWidget* parent = nullptr);

  QLabel* Link() const { return link_; }
  const QString& Folder() const { return folder_; }

 private:
  QString folder_;
  QLabel* link_;
};

}  // namespace ostrel::ui
