// The "Advance Settings" dialog, its values kept in the application profile (section
// "CDlgAdvancesETTINGS"):
//  - the check box Show "View Folders" (value "Check", 1 on, 0 off, default 0): on, folder
//    discovery lists the mailbox's other views too;
//  - the number of conversion processes (value "Workers", 1 to kMaxJobs, default one per
//    core): with more than one, the run spreads the sources over worker processes as the
//    command line's --jobs does.
// OK writes the check box and, when it was changed, the number; Cancel writes nothing.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace ostrel::ui {

// The profile values: whether the show-views option is on; how many worker processes a run
// uses.
bool ReadShowViewsSetting();
int ReadWorkersSetting();

class CDlgAdvanceSettings : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgAdvanceSettings(QWidget* parent = nullptr);

  QCheckBox* ShowViews() const { return show_views_; }
  QSpinBox* Workers() const { return workers_; }

  void accept() override;

 private:
  QCheckBox* show_views_;
  QSpinBox* workers_;
  int workers_shown_;
};

}  // namespace ostrel::ui
