#include "ui/advance_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ui/app_profile.h"

namespace ostrel::ui {

namespace {

constexpr std::u16string_view kSection = u"CDlgAdvancesETTINGS";
constexpr std::u16string_view kEntry = u"Check";

}  // namespace

bool ReadShowViewsSetting() { return GetProfileInt(kSection, kEntry, 0) == 1; }

CDlgAdvanceSettings::CDlgAdvanceSettings(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Advance Settings"));
  show_views_ = new QCheckBox(QStringLiteral("Show \"View Folders\""), this);
  show_views_->setChecked(ReadShowViewsSetting());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAdvanceSettings::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(show_views_);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDlgAdvanceSettings::accept() {
  WriteProfileInt(kSection, kEntry, show_views_->isChecked() ? 1 : 0);
  QDialog::accept();
}

}  // namespace ostrel::ui
