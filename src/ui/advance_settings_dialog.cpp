/*
 * Reads two values from one profile section, shows them in the dialog's check box and spin box,
 * and writes them back on OK. The read functions also serve callers outside the dialog, and they
 * resolve a stored value that is missing or out of range to a usable one.
 */
#include "ui/advance_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "conversion/job_count.h"
#include "ui/app_profile.h"

namespace ostrel::ui {

namespace {

constexpr std::u16string_view kSection = u"CDlgAdvancesETTINGS";
constexpr std::u16string_view kShowViewsEntry = u"Check";
constexpr std::u16string_view kWorkersEntry = u"Workers";

}  // namespace

// Only a stored 1 counts as on; a missing entry or any other number reads as off.
bool ReadShowViewsSetting() { return GetProfileInt(kSection, kShowViewsEntry, 0) == 1; }

int ReadWorkersSetting() {
  const std::uint32_t workers = GetProfileInt(kSection, kWorkersEntry, 0);
  // A missing entry reads as the fallback 0 and fails the first test, as does any stored value
  // above kMaxJobs (for example 0 or kMaxJobs + 1); both give DefaultJobCount().
  if (workers < 1 || workers > static_cast<std::uint32_t>(kMaxJobs)) return DefaultJobCount();
  return static_cast<int>(workers);
}

CDlgAdvanceSettings::CDlgAdvanceSettings(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Advance Settings"));
  show_views_ = new QCheckBox(QStringLiteral("Show \"View Folders\""), this);
  show_views_->setChecked(ReadShowViewsSetting());
  workers_ = new QSpinBox(this);
  // The same bounds ReadWorkersSetting accepts, so any number written here reads back unchanged.
  workers_->setRange(1, kMaxJobs);
  // Remembers the number shown, which may be the default rather than a stored value, so accept()
  // can tell whether the user changed it.
  workers_shown_ = ReadWorkersSetting();
  workers_->setValue(workers_shown_);
  workers_->setToolTip(QStringLiteral("How many files are converted at the same time"));
  auto* numbers = new QFormLayout;
  numbers->addRow(QStringLiteral("Conversion processes :"), workers_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // OK goes to the overridden accept(), which writes the profile; Cancel goes straight to
  // QDialog::reject, which writes nothing.
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAdvanceSettings::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(show_views_);
  layout->addLayout(numbers);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDlgAdvanceSettings::accept() {
  WriteProfileInt(kSection, kShowViewsEntry, show_views_->isChecked() ? 1 : 0);
  // An untouched number stays unwritten, so the default keeps following the machine's cores.
  if (workers_->value() != workers_shown_)
    WriteProfileInt(kSection, kWorkersEntry, static_cast<std::uint32_t>(workers_->value()));
  QDialog::accept();
}

}  // namespace ostrel::ui
