// The saving mode dialog "Saving Mode Selection": plain text (checked when it opens), RTF
// through the API's own export, or best-quality RTF.
#pragma once

#include <QDialog>

#include "notes/saving_mode.h"

class QRadioButton;

namespace ostrel::ui {

class CSavingModeDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSavingModeDlg(QWidget* parent = nullptr);

  // RtfLow when the second button is checked, else RtfBest when the third is, else Text.
  SavingMode Mode() const;

  QRadioButton* TextButton() const { return text_; }
  QRadioButton* RtfLowButton() const { return rtf_low_; }
  QRadioButton* RtfBestButton() const { return rtf_best_; }

 private:
  QRadioButton* text_;
  QRadioButton* rtf_low_;
  QRadioButton* rtf_best_;
};

}  // namespace ostrel::ui
