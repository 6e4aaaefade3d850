/*
 * Builds a 560 by 380 dialog whose only control, Finish, sits at the bottom right and accepts it.
 */
#include "ui/domino_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel::ui {

CDominoServerFileDlg::CDominoServerFileDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Domino Server File Selection"));
  auto* finish = new QPushButton(QStringLiteral("Finish"), this);
  connect(finish, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  // The stretch pushes Finish down to the bottom edge.
  layout->addStretch();
  layout->addWidget(finish, 0, Qt::AlignRight);
  resize(560, 380);
}

}  // namespace ostrel::ui
