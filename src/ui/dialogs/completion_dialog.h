// The completion dialog: on white, "PDF File(s) have been saved at the following location :-"
// above a link to the output folder, which opens the folder; its title says how the saving
// ended ("Saving Complete" or "Process aborted by user"). Below, when the run tells them, what
// the run did (items converted, not whole, without PDF, not reached, ...) and a button that
// opens the run's report.
#pragma once

#include <QDialog>

#include "platform/os/user_dialogs.h"
#include "ui/pages/run_facts.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ostrel::ui {

class CCompletionDlg : public QDialog {
  Q_OBJECT

 public:
  // folder: the output folder as it is on disk, without a trailing separator.
  CCompletionDlg(const QString& title, const QString& folder, UserDialogs& dialogs,
                 QWidget* parent = nullptr);

  // Shows the facts' lines (hidden when there are none) and, when the facts name a report, the
  // button that opens it.
  void SetFacts(const CompletionFacts& facts);

  QLabel* Link() const { return link_; }
  const QString& Folder() const { return folder_; }
  QPlainTextEdit* Facts() const { return facts_; }
  QPushButton* ReportButton() const { return report_button_; }

 private:
  UserDialogs& dialogs_;
  QString folder_;
  QString report_;
  QLabel* link_;
  QPlainTextEdit* facts_;
  QPushButton* report_button_;
};

}  // namespace ostrel::ui
