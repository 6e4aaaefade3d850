// The About box: on white, the product's version line and links to its web page and to the
// sales and support mail addresses.
#pragma once

#include <QDialog>

#include "platform/os/user_dialogs.h"

class QLabel;

namespace ostrel::ui {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(UserDialogs& dialogs, QWidget* parent = nullptr);

  QLabel* PageLink() const { return page_link_; }
  QLabel* SalesLink() const { return sales_link_; }
  QLabel* SupportLink() const { return support_link_; }

 private:
  QLabel* page_link_;
  QLabel* sales_link_;
  QLabel* support_link_;
};

}  // namespace ostrel::ui
