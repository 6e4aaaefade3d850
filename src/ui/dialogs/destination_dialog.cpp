/*
 * Dialog asking for a destination folder. Browse fills destination_ and shows it in the path
 * field, and accept checks that folder before closing. On success OutputFolderName holds the name
 * from ConvertedItemsFolderName. On any refusal an information message is shown, the dialog stays
 * open and output_folder_name_ keeps its previous value.
 */
#include "ui/dialogs/destination_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "naming/output_folders.h"
#include "ui/dialogs/destination_checks.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

CDestinationDlg::CDestinationDlg(UserDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Select Destination"));
  auto* line = new QLabel(QStringLiteral("Please select a location to save converted file(s)"), this);
  auto* label = new QLabel(QStringLiteral("Folder Path :"), this);
  path_field_ = new QLineEdit(this);
  path_field_->setMinimumWidth(320);
  label->setBuddy(path_field_);
  browse_ = new QToolButton(this);
  browse_->setText(QStringLiteral("..."));
  browse_->setToolTip(QStringLiteral("Select the location to save converted file(s)"));
  connect(browse_, &QToolButton::clicked, this, &CDestinationDlg::Browse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDestinationDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->addWidget(line, 0, 0, 1, 3);
  layout->addWidget(label, 1, 0);
  layout->addWidget(path_field_, 1, 1);
  layout->addWidget(browse_, 1, 2);
  layout->addWidget(buttons, 2, 0, 1, 3);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDestinationDlg::Browse() {
  // The chooser starts at the last chosen folder; cancelling it returns nothing and leaves both
  // the folder and the field text as they were.
  const std::optional<std::u16string> folder =
      dialogs_.ChooseFolder(u"Select the location to save converted file(s)", destination_);
  if (!folder) return;
  destination_ = *folder;
  path_field_->setText(QStr(destination_));
}

void CDestinationDlg::accept() {
  // refuse returns void, so each "return refuse(...)" ends accept without reaching
  // QDialog::accept.
  auto refuse = [this](std::u16string_view text) { dialogs_.ShowMessage(text, MessageIcon::Information); };
  if (destination_.empty()) return refuse(u"Select folder path using Browse button.");
  if (const auto problem = DestinationFolderProblem(destination_)) return refuse(*problem);
  // The name is computed before the length checks because DestinationWithNameTooLong takes it
  // together with the folder.
  const std::u16string name = ConvertedItemsFolderName(destination_);
  if (DestinationRootTooLong(destination_))
    return refuse(u"Please select diffrent folder, as folder length is large. ");
  if (DestinationWithNameTooLong(destination_, name))
    return refuse(u"Please select diffrent file, as file name length is large ");
  // Set only here, after every check has passed.
  output_folder_name_ = name;
  QDialog::accept();
}

}  // namespace ostrel::ui
