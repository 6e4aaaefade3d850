/*
 * Builds the saving mode dialog as one column of three radio buttons and OK/Cancel. The buttons
 * share a parent, so Qt's auto-exclusivity keeps exactly one checked. Mode reads the checked
 * button at call time.
 */
#include "ui/dialogs/saving_mode_dialog.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ostrel::ui {

CSavingModeDlg::CSavingModeDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Saving Mode Selection"));
  text_ = new QRadioButton(QStringLiteral("Save item(s)  in Text format - Fastest Speed"), this);
  rtf_low_ =
      new QRadioButton(QStringLiteral("Save item(s) in RTF format - Low Quality - Medium Speed"), this);
  rtf_best_ =
      new QRadioButton(QStringLiteral("Save item(s) in RTF format - Best Quality - Lowest Speed"), this);
  // Text is checked from the start, so Mode has an answer even if the user picks nothing.
  text_->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(rtf_low_);
  layout->addWidget(rtf_best_);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

SavingMode CSavingModeDlg::Mode() const {
  // Mode does not look at how the dialog closed; the caller decides from exec's result whether to
  // use it.
  if (rtf_low_->isChecked()) return SavingMode::RtfLow;
  if (rtf_best_->isChecked()) return SavingMode::RtfBest;
  return SavingMode::Text;
}

}  // namespace ostrel::ui
