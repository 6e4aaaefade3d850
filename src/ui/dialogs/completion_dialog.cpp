#include "ui/dialogs/completion_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include "ui/widgets/link_label.h"
#include "ui/widgets/paper.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

CCompletionDlg::CCompletionDlg(const QString& title, const QString& folder, UserDialogs& dialogs,
                               QWidget* parent)
    : QDialog(parent), folder_(folder) {
  setWindowTitle(title);
  setAutoFillBackground(true);
  SetPaperColours(this);

  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(48, 48));
  auto* text = new QLabel(QStringLiteral("PDF File(s) have been saved at the following location :-"), this);
  // A break may fall after any "/", so a long path wraps instead of widening the dialog.
  link_ = NewLinkLabel(QString(folder).replace(QLatin1Char('/'), QStringLiteral("/\u200b")), this);
  link_->setMinimumWidth(360);
  connect(link_, &QLabel::linkActivated, this, [this, &dialogs] { dialogs.OpenFolder(U16(folder_)); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(text, 0, 1);
  layout->addWidget(link_, 1, 1);
  layout->addWidget(buttons, 2, 0, 1, 2);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace ostrel::ui
