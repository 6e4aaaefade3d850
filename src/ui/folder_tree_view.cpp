/*
 * Sets up the folder selection page: Next is relabelled Export, and Exit and Stop are hidden.
 * Activating the page sets frame step 2 and shows Back and Export. Back returns to page 0, and
 * Export only asks for ticked folders.
 */
#include "ui/folder_tree_view.h"

#include <QPainter>
#include <QPushButton>

#include "ui/icons.h"
#include "ui/main_frame.h"

namespace ostrel::ui {

C2MeskFolderTreeView::C2MeskFolderTreeView(CMainFrame& frame, QWidget* parent)
    : CMeskCommonBaseView(frame, parent) {
  Button(StepButton::Next)->setText(QStringLiteral("&Export"));
  ShowButton(StepButton::Exit, false);
  ShowButton(StepButton::Stop, false);
  SetCurrentStep(1);
}

int C2MeskFolderTreeView::OnPageActivated() {
  Frame().SetCurrentStepNumber(2);
  ShowButton(StepButton::Preview, false);
  ShowButton(StepButton::Next, true);
  ShowButton(StepButton::Back, true);
  return 1;
}

// Passing this page's number, 1, makes the frame show page 0 and enable Advance Settings again.
void C2MeskFolderTreeView::OnBackStep() { Frame().ShowPreviousPage(1); }

void C2MeskFolderTreeView::OnNextStep() {
  // No folder tree is shown yet, so no folder can be ticked.
  Frame().Dialogs().ShowMessage(u"Please select folder(s) from the left pane to export.", MessageIcon::Information);
}

void C2MeskFolderTreeView::PaintPage(QPainter& painter) {
  painter.drawPixmap(250, 5, ThemeIcon("folder", QStyle::SP_DirIcon).pixmap(32, 32));
  QFont bold = painter.font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(Qt::black);
  // The text starts 4 pixels right of the 32-pixel icon drawn at x 250, and its top sits at y 20.
  painter.drawText(QPoint(286, 20 + painter.fontMetrics().ascent()), QStringLiteral("  Click any folder to view Items"));
}

}  // namespace ostrel::ui
