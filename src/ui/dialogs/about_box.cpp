/*
 * Builds the About dialog once, in its constructor. On the paper colours it places a 64-pixel
 * product icon, the version line in bold, and a form of three link labels: the web page, the sales
 * address and the support address. Each link opens its target through UserDialogs::OpenUrl. The
 * two mail targets get a "mailto:" prefix, while the shown text stays the bare address.
 */
#include "ui/dialogs/about_box.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/widgets/icons.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/paper.h"
#include "ui/product.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

// The lambda keeps dialogs by reference, so that UserDialogs object must outlive the label's
// parent; target is moved into the lambda, which owns its copy.
QLabel* LinkTo(std::u16string_view shown, std::u16string target, UserDialogs& dialogs, QWidget* parent) {
  QLabel* link = NewLinkLabel(QStr(shown), parent);
  QObject::connect(link, &QLabel::linkActivated, parent,
                   [&dialogs, target = std::move(target)] { dialogs.OpenUrl(target); });
  return link;
}

}  // namespace

CAboutDlg::CAboutDlg(UserDialogs& dialogs, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About ") + QStr(kProductName));
  setAutoFillBackground(true);
  SetPaperColours(this);

  auto* logo = new QLabel(this);
  logo->setPixmap(ProductIcon().pixmap(64, 64));
  auto* version = new QLabel(VersionLine(), this);
  QFont bold = version->font();
  bold.setBold(true);
  version->setFont(bold);
  page_link_ = LinkTo(kProductPage, std::u16string(kProductPage), dialogs, this);
  sales_link_ = LinkTo(kSalesMail, u"mailto:" + std::u16string(kSalesMail), dialogs, this);
  support_link_ = LinkTo(kSupportMail, u"mailto:" + std::u16string(kSupportMail), dialogs, this);

  auto* links = new QFormLayout;
  links->addRow(QStringLiteral("Web:"), page_link_);
  links->addRow(QStringLiteral("Sales:"), sales_link_);
  links->addRow(QStringLiteral("Support:"), support_link_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(logo, 0, Qt::AlignHCenter);
  layout->addWidget(version, 0, Qt::AlignHCenter);
  layout->addLayout(links);
  layout->addWidget(buttons);
  // With a fixed size the dialog takes its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace ostrel::ui
