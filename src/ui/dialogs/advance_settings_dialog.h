// The "Advance Settings" dialog, its values kept in the application profile (section
// "CDlgAdvancesETTINGS"):
//  - the check box Show "View Folders" (value "Check", 1 on, 0 off, default 0): on, folder
//    discovery lists the mailbox's other views too;
//  - the number of conversion processes (value "Workers", 1 to kMaxJobs, default one per
//    core): with more than one, the run spreads the sources over worker processes as the
//    command line's --jobs does;
//  - the PDF engine (value "Engine", 0 the print chain, 1 the direct engine, default 0), as
//    the command line's --engine;
//  - the encryption of protected PDFs (value "Encryption", 0 RC4 128-bit, 1 AES-256, default
//    0), as the command line's --encryption.
// OK writes the check box, the engine, the encryption and, when it was changed, the number;
// Cancel writes nothing.
#pragma once

#include <QDialog>

#include "pdf/jobfile/pdf_settings.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace ostrel::ui {

// The profile values: whether the show-views option is on; how many worker processes a run
// uses; which engine makes the PDFs; how protected PDFs are encrypted. A value out of range
// counts as unset.
bool ReadShowViewsSetting();
int ReadWorkersSetting();
PdfEngine ReadEngineSetting();
EncryptionMethod ReadEncryptionSetting();

// settings with the engine and the encryption method of the profile, for a run or a saving.
PdfSettings WithAdvanceSettings(PdfSettings settings);

class CDlgAdvanceSettings : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgAdvanceSettings(QWidget* parent = nullptr);

  QCheckBox* ShowViews() const { return show_views_; }
  QSpinBox* Workers() const { return workers_; }
  QComboBox* Engine() const { return engine_; }
  QComboBox* Encryption() const { return encryption_; }

  void accept() override;

 private:
  QCheckBox* show_views_;
  QSpinBox* workers_;
  int workers_shown_;
  QComboBox* engine_;
  QComboBox* encryption_;
};

}  // namespace ostrel::ui
