/*
 * Builds the Ghostscript-missing dialog as a fixed-size column of three texts, the download link
 * and an OK button. It also answers whether Ghostscript is present.
 */
#include "ui/dialogs/ghostscript_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "pdf/gsdetect/ghostscript_registry.h"
#include "ui/widgets/link_label.h"
#include "ui/product.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

// Only key_found of FindGhostscript's result is used; every other field is ignored.
bool GhostscriptInstalled() { return FindGhostscript().key_found; }

CGhostscriptDlg::CGhostscriptDlg(UserDialogs& dialogs, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStr(kProductName));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QStringLiteral("Ghostscript needs to be installed to convert NSF file(s) to PDF file(s)."), this));
  layout->addWidget(new QLabel(QStringLiteral("Download the Ghostscript from the following url :"), this));
  link_ = NewLinkLabel(QStr(kGhostscriptDownloadPage), this);
  // The lambda captures dialogs by reference, so the UserDialogs must outlive this dialog for the
  // link to work.
  connect(link_, &QLabel::linkActivated, this, [&dialogs] { dialogs.OpenUrl(kGhostscriptDownloadPage); });
  layout->addWidget(link_);
  layout->addWidget(
      new QLabel(QStringLiteral("Start the conversion again after installing Ghostscript."), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // SetFixedSize pins the dialog to the layout's size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace ostrel::ui
