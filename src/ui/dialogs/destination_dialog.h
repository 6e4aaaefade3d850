// The destination dialog "Select Destination": the folder is chosen with the "..." button only
// (text typed into the path field is not read); OK checks it and names the output folder
// "ConvertedItems" (or "ConvertedItems0", "ConvertedItems1", ... when that name is taken).
// The output folder itself is made later, by the run.
#pragma once

#include <QDialog>
#include <string>

#include "platform/os/user_dialogs.h"

class QLineEdit;
class QToolButton;

namespace ostrel::ui {

class CDestinationDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CDestinationDlg(UserDialogs& dialogs, QWidget* parent = nullptr);

  // The chosen folder and the output folder name, set when OK passed its checks.
  const std::u16string& Destination() const { return destination_; }
  const std::u16string& OutputFolderName() const { return output_folder_name_; }

  QLineEdit* PathField() const { return path_field_; }
  QToolButton* BrowseButton() const { return browse_; }

  void accept() override;

 private:
  void Browse();

  UserDialogs& dialogs_;
  QLineEdit* path_field_;
  QToolButton* browse_;
  std::u16string destination_;
  std::u16string output_folder_name_;
};

}  // namespace ostrel::ui
