/*
 * Builds the PDF Settings dialog and keeps its controls consistent. The encryption radio buttons
 * unlock or reset the permissions and passwords. A permission click enables or clears the
 * permission password. accept reads every control into settings_ before running its checks. The
 * encrypt value comes from encryption_choice_, which only the radio buttons' clicked signals
 * change.
 */
#include "ui/dialogs/pdf_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

QLineEdit* NewPasswordField(QWidget* parent) {
  auto* field = new QLineEdit(parent);
  // Both password fields start masked and disabled; only ChooseEncryption and PermissionClicked
  // enable them.
  field->setEchoMode(QLineEdit::Password);
  field->setEnabled(false);
  return field;
}

}  // namespace

CPdfSettingsDlg::CPdfSettingsDlg(UserDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("PDF Settings"));

  auto* security = new QGroupBox(QStringLiteral("Security Settings"), this);
  yes_ = new QRadioButton(QStringLiteral("Yes"), security);
  no_ = new QRadioButton(QStringLiteral("No"), security);
  // No starts checked, matching encryption_choice_ of 0.
  no_->setChecked(true);
  open_password_ = NewPasswordField(security);
  auto* choice = new QHBoxLayout;
  choice->addWidget(yes_);
  choice->addWidget(no_);
  choice->addStretch();
  auto* security_form = new QFormLayout(security);
  security_form->addRow(QStringLiteral("Encription:"), choice);
  security_form->addRow(QStringLiteral("Open Password:"), open_password_);

  auto* permissions = new QGroupBox(QStringLiteral("Permissions"), this);
  print_ = new QCheckBox(QStringLiteral("Print"), permissions);
  copy_ = new QCheckBox(QStringLiteral("Copy"), permissions);
  modify_ = new QCheckBox(QStringLiteral("Modify"), permissions);
  annotate_ = new QCheckBox(QStringLiteral("Annotate"), permissions);
  permission_password_ = NewPasswordField(permissions);
  auto* boxes = new QHBoxLayout;
  // All four permissions start allowed and locked until Yes is chosen; each box's click reaches
  // PermissionClicked with that box.
  for (QCheckBox* box : {print_, copy_, modify_, annotate_}) {
    box->setChecked(true);
    box->setEnabled(false);
    boxes->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, box] { PermissionClicked(box); });
  }
  auto* permission_form = new QFormLayout(permissions);
  permission_form->addRow(boxes);
  permission_form->addRow(QStringLiteral("Password:"), permission_password_);

  // The paper size stays "A4": the design keeps this choice hidden.
  page_size_ = new QComboBox(this);
  page_size_->addItems({QStringLiteral("A4"), QStringLiteral("letter")});
  // The combo is hidden and disabled, so index 0, "A4", is what ReadControls always reports.
  page_size_->setCurrentIndex(0);
  page_size_->setEnabled(false);
  page_size_->setVisible(false);

  // clicked is emitted for user clicks, not for setChecked, so only clicking the buttons changes
  // encryption_choice_.
  connect(yes_, &QRadioButton::clicked, this, [this] { ChooseEncryption(true); });
  connect(no_, &QRadioButton::clicked, this, [this] { ChooseEncryption(false); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CPdfSettingsDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CPdfSettingsDlg::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(security);
  layout->addWidget(permissions);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Yes unlocks the boxes and the open password but leaves the permission password as it was. No
// clears both passwords and resets every permission to allowed and locked, so a later Yes starts
// from all allowed.
void CPdfSettingsDlg::ChooseEncryption(bool yes) {
  encryption_choice_ = yes ? 1 : 0;
  if (yes) {
    for (QCheckBox* box : {print_, copy_, modify_, annotate_}) box->setEnabled(true);
    open_password_->setEnabled(true);
    return;
  }
  for (QLineEdit* field : {open_password_, permission_password_}) {
    field->clear();
    field->setEnabled(false);
  }
  for (QCheckBox* box : {print_, copy_, modify_, annotate_}) {
    box->setChecked(true);
    box->setEnabled(false);
  }
}

bool CPdfSettingsDlg::AllPermissionsAllowed() const {
  return print_->isChecked() && copy_->isChecked() && modify_->isChecked() && annotate_->isChecked();
}

// Unticking any box enables the password. Ticking a box clears and disables it only once all four
// are ticked. Example: untick Print and Copy, then re-tick Print; the field stays enabled because
// Copy is still unticked.
void CPdfSettingsDlg::PermissionClicked(QCheckBox* box) {
  if (!box->isChecked()) {
    permission_password_->setEnabled(true);
  } else if (AllPermissionsAllowed()) {
    permission_password_->clear();
    permission_password_->setEnabled(false);
  }
}

// Reads every control whatever the encryption choice, including text left in disabled fields.
PdfSettings CPdfSettingsDlg::ReadControls() const {
  PdfSettings s;
  s.encrypt = encryption_choice_ == 1;
  s.open_password = U16(open_password_->text());
  s.permission_password = U16(permission_password_->text());
  s.allow_print = print_->isChecked();
  s.allow_copy = copy_->isChecked();
  s.allow_modify = modify_->isChecked();
  s.allow_annotate = annotate_->isChecked();
  s.paper_size = U16(page_size_->currentText());
  return s;
}

void CPdfSettingsDlg::accept() {
  // settings_ is overwritten before the checks, so it holds this press's values even when a check
  // keeps the dialog open.
  settings_ = ReadControls();
  if (!settings_.encrypt) return QDialog::accept();
  const bool withdrawn = !AllPermissionsAllowed();
  // With every permission allowed, the field is disabled and the two permission-password checks
  // are skipped.
  if (!withdrawn) permission_password_->setEnabled(false);
  if (withdrawn && settings_.permission_password.empty()) {
    dialogs_.ShowMessage(u"Please enter the Permission Password.", MessageIcon::Information);
    return;
  }
  // Reached only with a non-empty permission password, so this refuses using one password for
  // both.
  if (withdrawn && settings_.permission_password == settings_.open_password) {
    dialogs_.ShowMessage(u"Open Password and Permissions Password should not be the same.",
                         MessageIcon::Information);
    return;
  }
  // With an empty open password, answering Yes returns to the dialog so one can be typed; No
  // accepts without it.
  if (settings_.open_password.empty() &&
      dialogs_.Ask(u"Do you want to set any Open Password for PDF ?") == Answer::Yes)
    return;
  QDialog::accept();
}

void CPdfSettingsDlg::reject() {
  // Escape also reaches reject through QDialog, so it too asks first; the dialog closes only on
  // Yes.
  if (dialogs_.Ask(u"Do you want to exit ?") == Answer::Yes) QDialog::reject();
}

}  // namespace ostrel::ui
