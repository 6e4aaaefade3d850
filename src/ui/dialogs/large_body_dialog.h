// The large-body question "Ostrel": whether to preview an item whose body is very large, with
// the check box "Don't show this message again". OK and Cancel both keep whether the box was
// ticked; the preview takes its answer from which of them closed the dialog.
#pragma once

#include <QDialog>

#include "render/item_preview.h"

class QCheckBox;

namespace ostrel::ui {

class DialogRunner;

class CLargeBodyDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CLargeBodyDlg(QWidget* parent = nullptr);
  QCheckBox* DontAskAgain() const { return dont_ask_; }

 private:
  QCheckBox* dont_ask_;
};

// The question as the preview rendering asks it: the dialog through the wizard's dialog
// runner, on the thread that renders (the GUI thread).
class DialogLargeBodyQuestion : public LargeBodyQuestion {
 public:
  DialogLargeBodyQuestion(DialogRunner& runner, QWidget* parent) : runner_(runner), parent_(parent) {}
  LargeBodyAnswer Ask() override;

 private:
  DialogRunner& runner_;
  QWidget* parent_;
};

}  // namespace ostrel::ui
