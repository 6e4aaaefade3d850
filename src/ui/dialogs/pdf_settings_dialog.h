// The "PDF Settings" dialog: encryption Yes/No with the open password, the four permissions
// (Print, Copy, Modify, Annotate) with the permission password, and the paper size (hidden,
// always "A4"). Every display starts from the start values. The permission password can be
// typed exactly while at least one permission is withdrawn; OK checks the passwords, Cancel
// asks before it closes. Both password fields are masked.
#pragma once

#include <QDialog>

#include "pdf/jobfile/pdf_settings.h"
#include "platform/os/user_dialogs.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ostrel::ui {

class CPdfSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CPdfSettingsDlg(UserDialogs& dialogs, QWidget* parent = nullptr);

  // The record read from the controls at the last OK.
  const PdfSettings& Settings() const { return settings_; }
  // 1 Yes, 0 No.
  int EncryptionChoice() const { return encryption_choice_; }

  QRadioButton* YesButton() const { return yes_; }
  QRadioButton* NoButton() const { return no_; }
  QLineEdit* OpenPassword() const { return open_password_; }
  QLineEdit* PermissionPassword() const { return permission_password_; }
  QCheckBox* Print() const { return print_; }
  QCheckBox* Copy() const { return copy_; }
  QCheckBox* Modify() const { return modify_; }
  QCheckBox* Annotate() const { return annotate_; }
  QComboBox* PageSize() const { return page_size_; }

  void accept() override;
  void reject() override;

 private:
  void ChooseEncryption(bool yes);
  void PermissionClicked(QCheckBox* box);
  bool AllPermissionsAllowed() const;
  PdfSettings ReadControls() const;

  UserDialogs& dialogs_;
  int encryption_choice_ = 0;
  PdfSettings settings_;
  QRadioButton* yes_;
  QRadioButton* no_;
  QLineEdit* open_password_;
  QLineEdit* permission_password_;
  QCheckBox* print_;
  QCheckBox* copy_;
  QCheckBox* modify_;
  QCheckBox* annotate_;
  QComboBox* page_size_;
};

}  // namespace ostrel::ui
