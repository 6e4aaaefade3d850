// "Select Destination" for a long path: shown by the run when a folder's output path would be
// too long. The user gives a new folder (typed or browsed) and a new output folder name ("PST
// File Name"); OK checks both against the name of the folder being saved.
#pragma once

#include <QDialog>
#include <string>

#include "platform/os/user_dialogs.h"

class QLineEdit;
class QToolButton;

namespace ostrel::ui {

class CLongPathDlg : public QDialog {
  Q_OBJECT

 public:
  // folder_name: the mailbox folder being saved, as the run names it ("Projects\2009\").
  CLongPathDlg(std::u16string folder_name, UserDialogs& dialogs, QWidget* parent = nullptr);

  // The folder and the file name read at the last OK that passed the checks.
  const std::u16string& Folder() const { return folder_; }
  const std::u16string& FileName() const { return file_name_; }

  QLineEdit* FolderField() const { return folder_field_; }
  QLineEdit* FileNameField() const { return file_name_field_; }
  QToolButton* BrowseButton() const { return browse_; }

  void accept() override;

 private:
  std::u16string folder_name_;
  UserDialogs& dialogs_;
  QLineEdit* folder_field_;
  QLineEdit* file_name_field_;
  QToolButton* browse_;
  std::u16string folder_;
  std::u16string file_name_;
};

}  // namespace ostrel::ui
