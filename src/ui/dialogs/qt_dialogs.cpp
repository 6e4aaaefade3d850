/*
 * Implements UserDialogs with Qt on the GUI thread. Boxes and choosers are parented by
 * ActiveParent, so they sit modal over the top modal dialog or the active window. Message texts
 * pass through BoxText, and design filters are turned into QFileDialog's form by QtFileFilter.
 */
#include "ui/dialogs/qt_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QStringList>
#include <QUrl>

#include "ui/product.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

QWidget* ActiveParent() {
  // The modal widget comes first, so a box opened from within a dialog stays above it; with
  // neither present the parent is null.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    // Information, and any value outside the three cases, fall through to
    // QMessageBox::Information.
    case MessageIcon::Information: break;
  }
  return QMessageBox::Information;
}

// Message texts separate their lines with CR LF; a label breaks at LF.
QString BoxText(std::u16string_view text) {
  return QStr(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

QString QtFileFilter(std::u16string_view design_filter) {
  // Parts come in label/pattern pairs. "Mailboxes|*.nsf;*.dxl||" splits into "Mailboxes",
  // "*.nsf;*.dxl", "", "": i=0 gives "Mailboxes (*.nsf *.dxl)", and i=2 meets an empty label and
  // stops.
  const QStringList parts = QStr(design_filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    // QFileDialog separates patterns with spaces, so each ';' becomes ' '.
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // A label that names its patterns already ("NSF File(*.nsf)") is QFileDialog's form as it is.
    if (parts[i].endsWith(QLatin1Char(')')) && parts[i].contains(QLatin1Char('(')))
      filters << parts[i];
    else
      filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

std::unique_ptr<QMessageBox> NewMessageBox(std::u16string_view text, MessageIcon icon) {
  return std::make_unique<QMessageBox>(BoxIcon(icon), QStr(kProductName), BoxText(text), QMessageBox::Ok,
                                       ActiveParent());
}

std::unique_ptr<QMessageBox> NewQuestionBox(std::u16string_view text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStr(kProductName), BoxText(text),
                                           QMessageBox::Yes | QMessageBox::No, ActiveParent());
  // Yes is the default button, so Enter answers Yes.
  box->setDefaultButton(QMessageBox::Yes);
  return box;
}

// exec runs the box's modal loop until it closes; the unique_ptr deletes the box afterwards.
void QtDialogs::ShowMessage(std::u16string_view text, MessageIcon icon) { NewMessageBox(text, icon)->exec(); }

Answer QtDialogs::Ask(std::u16string_view text) {
  // Any result but Yes counts as No.
  return NewQuestionBox(text)->exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::vector<std::u16string> QtDialogs::ChooseFiles(const FileChoice& choice) {
  QStringList files;
  const QString title = QStr(choice.title);
  const QString filter = QtFileFilter(choice.filter);
  // A cancelled chooser gives an empty list in both modes; the single chooser returns an empty
  // name, which is not added.
  if (choice.multiple) {
    files = QFileDialog::getOpenFileNames(ActiveParent(), title, QString(), filter);
  } else if (QString file = QFileDialog::getOpenFileName(ActiveParent(), title, QString(), filter);
             !file.isEmpty()) {
    files << file;
  }
  std::vector<std::u16string> chosen;
  for (const QString& f : files) chosen.push_back(U16(f));
  return chosen;
}

std::optional<std::u16string> QtDialogs::ChooseFolder(std::u16string_view title, std::u16string_view start) {
  const QString folder = QFileDialog::getExistingDirectory(ActiveParent(), QStr(title), QStr(start));
  // An empty result means the chooser was cancelled.
  if (folder.isEmpty()) return std::nullopt;
  return U16(folder);
}

bool QtDialogs::OpenUrl(std::u16string_view url) {
  // fromUserInput makes a URL from either a web address or a local path.
  return QDesktopServices::openUrl(QUrl::fromUserInput(QStr(url)));
}

bool QtDialogs::OpenFolder(std::u16string_view path) {
  // fromLocalFile makes a file URL, so the desktop handler opens the folder itself.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QStr(path)));
}

}  // namespace ostrel::ui
