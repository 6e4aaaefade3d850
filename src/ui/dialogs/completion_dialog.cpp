/*
 * Builds the completion dialog: a folder icon, a fixed line of text, and a link label showing the
 * output folder. Below them sit a facts box and a report button, both hidden until SetFacts
 * supplies lines or a report. Clicking the link opens folder_, the unaltered path, through
 * UserDialogs::OpenFolder; the report button passes report_ to OpenUrl.
 */
#include "ui/dialogs/completion_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/widgets/link_label.h"
#include "ui/widgets/paper.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

CCompletionDlg::CCompletionDlg(const QString& title, const QString& folder, UserDialogs& dialogs,
                               QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), folder_(folder) {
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
  // The facts can be long (every item not whole is named): a read-only text that scrolls and
  // whose lines can be selected and copied.
  facts_ = new QPlainTextEdit(this);
  facts_->setObjectName(QStringLiteral("facts"));
  facts_->setReadOnly(true);
  // Long lines scroll sideways instead of wrapping, so each fact stays on one visual line.
  facts_->setLineWrapMode(QPlainTextEdit::NoWrap);
  facts_->setMinimumSize(460, 120);
  facts_->hide();
  report_button_ = buttons->addButton(QStringLiteral("Open &Report"), QDialogButtonBox::ActionRole);
  report_button_->setToolTip(QStringLiteral("Open the report of this run: one line per item"));
  report_button_->hide();
  connect(report_button_, &QPushButton::clicked, this, [this] { dialogs_.OpenUrl(U16(report_)); });

  auto* layout = new QGridLayout(this);
  layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(text, 0, 1);
  layout->addWidget(link_, 1, 1);
  layout->addWidget(facts_, 2, 0, 1, 2);
  layout->addWidget(buttons, 3, 0, 1, 2);
  // Because the size is fixed, the dialog grows and shrinks as SetFacts shows or hides the facts
  // box and the report button.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CCompletionDlg::SetFacts(const CompletionFacts& facts) {
  QStringList lines;
  for (const std::u16string& line : facts.lines) lines << QStr(line);
  facts_->setPlainText(lines.join(QLatin1Char('\n')));
  facts_->setVisible(!lines.isEmpty());
  // Each call replaces the previous facts and report, so a second call with neither hides both
  // again.
  report_ = QStr(facts.report);
  report_button_->setVisible(!report_.isEmpty());
}

}  // namespace ostrel::ui
