/*
 * Builds "Select Destination" as a grid and checks it on OK. accept reads both fields and, at the
 * first failed check, shows an information message and stays open. Only when every check passes
 * does it store the two values and close. Browse replaces the folder field with the chosen folder,
 * starting the chooser at the field's current text.
 */
#include "ui/dialogs/long_path_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "naming/output_folders.h"
#include "platform/os/text.h"
#include "ui/dialogs/destination_checks.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

// Any of these anywhere in the name refuses it; the dot is included, so "mail.2009" is refused.
constexpr std::u16string_view kForbidden = u"\\/:*?\"<>|.";
// A file name must also fit the file system's name limit in bytes.
constexpr std::size_t kNameMaxBytes = 255;

}  // namespace

CLongPathDlg::CLongPathDlg(std::u16string folder_name, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), folder_name_(std::move(folder_name)), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Select Destination"));
  auto* line = new QLabel(
      QStringLiteral("Folder length is too large , please browse the different location to create folder. "),
      this);
  line->setWordWrap(true);
  folder_field_ = new QLineEdit(this);
  folder_field_->setMinimumWidth(320);
  browse_ = new QToolButton(this);
  browse_->setText(QStringLiteral("..."));
  connect(browse_, &QToolButton::clicked, this, [this] {
    // A cancelled chooser returns nothing, and the field keeps its text.
    if (const auto folder = dialogs_.ChooseFolder(u"PST Folder Path:", U16(folder_field_->text())))
      folder_field_->setText(QStr(*folder));
  });
  file_name_field_ = new QLineEdit(this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CLongPathDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->addWidget(line, 0, 0, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("PST Folder Path:"), this), 1, 0);
  layout->addWidget(folder_field_, 1, 1);
  layout->addWidget(browse_, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("PST File Name:"), this), 2, 0);
  layout->addWidget(file_name_field_, 2, 1, 1, 2);
  layout->addWidget(buttons, 3, 0, 1, 3);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CLongPathDlg::accept() {
  auto refuse = [this](std::u16string_view text) { dialogs_.ShowMessage(text, MessageIcon::Information); };
  const std::u16string folder = U16(folder_field_->text());
  const std::u16string name = U16(file_name_field_->text());
  // Order of checks: empty name, forbidden characters, UTF-8 length, then the folder itself, then
  // the total path length.
  if (name.empty()) return refuse(u"Please Enter File Name");
  if (name.find_first_of(kForbidden) != std::u16string::npos)
    return refuse(
        u"Please enter valid File Name \r\n(Make sure following character does not exist \\/:*?\"<>|.) ");
  // The limit is in UTF-8 bytes, not UTF-16 units: 100 characters that take 3 bytes each make 300
  // bytes and are refused.
  if (Utf16ToUtf8(name).size() > kNameMaxBytes) return refuse(u"Please enter a shorter File Name");
  // The new place must be a real, writable folder, or the PDFs would land somewhere else.
  if (const auto problem = DestinationFolderProblem(folder)) return refuse(*problem);
  // Estimated length is folder, separator, name, separator, folder name: a folder of 200 units, a
  // name of 20 and folder_name_ of 30 give 200+1+20+1+30 = 252, compared with kFolderPathLimit.
  if (folder.size() + 1 + name.size() + 1 + folder_name_.size() > kFolderPathLimit)
    return refuse(u"Please provide diffrent path to save , as selected path is too long");
  // Stored only here, so Folder and FileName keep the values of the last OK that passed.
  folder_ = folder;
  file_name_ = name;
  QDialog::accept();
}

}  // namespace ostrel::ui
