// "Domino Server File Selection": where databases on Domino servers are picked and added to
// the source list. For now the dialog holds only its Finish button.
#pragma once

#include <QDialog>

namespace ostrel::ui {

class CDominoServerFileDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CDominoServerFileDlg(QWidget* parent = nullptr);
};

}  // namespace ostrel::ui
