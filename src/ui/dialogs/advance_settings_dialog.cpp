/*
 * Reads and writes the advance settings in one profile section. The Read functions turn stored
 * numbers into values and treat anything out of range as unset. The dialog's constructor shows
 * what they return, and accept writes the controls back. So a stored value the dialog cannot show
 * is replaced by the first choice, or for the number by the default process count, the next time
 * OK is pressed.
 */
#include "ui/dialogs/advance_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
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
constexpr std::u16string_view kEngineEntry = u"Engine";
constexpr std::u16string_view kEncryptionEntry = u"Encryption";

// A choice kept as its index in the profile; 0 (the first choice) when unset or out of range.
int ReadChoice(std::u16string_view entry, int choices) {
  // GetProfileInt is unsigned, so a stored value that would be negative arrives as a large number
  // and fails the range test like any other; for example 5 with two choices reads as 0.
  const std::uint32_t index = GetProfileInt(kSection, entry, 0);
  return index < static_cast<std::uint32_t>(choices) ? static_cast<int>(index) : 0;
}

QComboBox* ChoiceBox(const QStringList& choices, int current, const QString& tip, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItems(choices);
  box->setCurrentIndex(current);
  box->setToolTip(tip);
  return box;
}

}  // namespace

bool ReadShowViewsSetting() { return GetProfileInt(kSection, kShowViewsEntry, 0) == 1; }

int ReadWorkersSetting() {
  const std::uint32_t workers = GetProfileInt(kSection, kWorkersEntry, 0);
  // An unset entry reads as 0 and falls to DefaultJobCount, and so does any count above kMaxJobs,
  // e.g. kMaxJobs + 1.
  if (workers < 1 || workers > static_cast<std::uint32_t>(kMaxJobs)) return DefaultJobCount();
  return static_cast<int>(workers);
}

PdfEngine ReadEngineSetting() {
  // Index 1 picks Direct; 0, an unset entry and any out-of-range value all give Chain.
  return ReadChoice(kEngineEntry, 2) == 1 ? PdfEngine::Direct : PdfEngine::Chain;
}

EncryptionMethod ReadEncryptionSetting() {
  return ReadChoice(kEncryptionEntry, 2) == 1 ? EncryptionMethod::Aes256 : EncryptionMethod::Rc4;
}

// Only engine and encryption_method are replaced; every other field of the copy passes through as
// given.
PdfSettings WithAdvanceSettings(PdfSettings settings) {
  settings.engine = ReadEngineSetting();
  settings.encryption_method = ReadEncryptionSetting();
  return settings;
}

CDlgAdvanceSettings::CDlgAdvanceSettings(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Advance Settings"));
  show_views_ = new QCheckBox(QStringLiteral("Show \"View Folders\""), this);
  show_views_->setChecked(ReadShowViewsSetting());
  workers_ = new QSpinBox(this);
  workers_->setRange(1, kMaxJobs);
  // The shown count is kept so that accept can tell whether the user changed it.
  workers_shown_ = ReadWorkersSetting();
  workers_->setValue(workers_shown_);
  workers_->setToolTip(QStringLiteral("How many files are converted at the same time"));
  // The combo index mirrors the stored index (0 the first choice, 1 the second), the same
  // numbering accept writes and ReadChoice reads back.
  engine_ = ChoiceBox({QStringLiteral("Print chain"), QStringLiteral("Direct")},
                      ReadEngineSetting() == PdfEngine::Direct ? 1 : 0,
                      QStringLiteral("Print chain: through the PDF printer and Ghostscript. Direct: the same "
                                     "pages written as PDF by Ostrel itself, much faster, with document "
                                     "information and clickable links"),
                      this);
  encryption_ = ChoiceBox({QStringLiteral("RC4 128-bit"), QStringLiteral("AES-256")},
                          ReadEncryptionSetting() == EncryptionMethod::Aes256 ? 1 : 0,
                          QStringLiteral("How PDFs with passwords are encrypted"), this);
  auto* numbers = new QFormLayout;
  numbers->addRow(QStringLiteral("Conversion processes :"), workers_);
  numbers->addRow(QStringLiteral("PDF engine :"), engine_);
  numbers->addRow(QStringLiteral("Encryption :"), encryption_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAdvanceSettings::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(show_views_);
  layout->addLayout(numbers);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// A count that is changed and then set back to the shown value counts as untouched and is not
// written.
void CDlgAdvanceSettings::accept() {
  WriteProfileInt(kSection, kShowViewsEntry, show_views_->isChecked() ? 1 : 0);
  WriteProfileInt(kSection, kEngineEntry, static_cast<std::uint32_t>(engine_->currentIndex()));
  WriteProfileInt(kSection, kEncryptionEntry, static_cast<std::uint32_t>(encryption_->currentIndex()));
  // An untouched number stays unwritten, so the default keeps following the machine's cores.
  if (workers_->value() != workers_shown_)
    WriteProfileInt(kSection, kWorkersEntry, static_cast<std::uint32_t>(workers_->value()));
  // The dialog closes as accepted only after all writes, so a Read call made right after exec
  // returns sees the new values.
  QDialog::accept();
}

}  // namespace ostrel::ui
