/*
 * Builds the large-body question and runs it for the preview. Ask builds a new dialog on each
 * call, runs it through the dialog runner and reads both the result and the check box after it
 * closes.
 */
#include "ui/dialogs/large_body_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/dialogs/dialog_runner.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

CLargeBodyDlg::CLargeBodyDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Ostrel"));
  auto* text = new QLabel(QStr(kLargeBodyQuestionText), this);
  text->setWordWrap(true);
  // Sets a minimum width, so the word-wrapped question does not shrink into a narrow, tall label.
  text->setMinimumWidth(380);
  dont_ask_ = new QCheckBox(QStringLiteral("Don't show this message again"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(dont_ask_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

LargeBodyAnswer DialogLargeBodyQuestion::Ask() {
  CLargeBodyDlg dialog(parent_);
  // Only Accepted counts as ok; Cancel or any other close gives false. The box is read after Exec
  // returns, whichever way it closed.
  const bool ok = runner_.Exec(dialog) == QDialog::Accepted;
  return {ok, dialog.DontAskAgain()->isChecked()};
}

}  // namespace ostrel::ui
