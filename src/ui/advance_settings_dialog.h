// The "Advance Settings" dialog: one check box, Show "View Folders", kept in the application
// profile (section "CDlgAdvancesETTINGS", value "Check", 1 on, 0 off, default 0). On, folder
// discovery lists the mailbox's other views too. OK writes the value, Cancel writes nothing.
#pragma once

#include <QDialog>

class QCheckBox;

namespace ostrel::ui {

// The profile value: whether the show-views option is on.
bool ReadShowViewsSetting();

class CDlgAdvanceSettings : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgAdvanceSettings(QWidget* parent = nullptr);

  QCheckBox* ShowViews() const { return show_views_; }

  void accept() override;

 private:
  QCheckBox* show_views_;
};

}  // namespace ostrel::ui
