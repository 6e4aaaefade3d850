// C2MeskFolderTreeView: page 1 of the wizard, the preview of one NSF file ("Folder
// Selection"). For now the page is its frame: the step panel with its own line, Back to the
// source list, and Export, which asks for ticked folders.
#pragma once

#include "ui/common_base_view.h"

namespace ostrel::ui {

class C2MeskFolderTreeView : public CMeskCommonBaseView {
  Q_OBJECT

 public:
  C2MeskFolderTreeView(CMainFrame& frame, QWidget* parent);

  void OnNextStep() override;
  void OnBackStep() override;
  int OnPageActivated() override;

 protected:
  void PaintPage(QPainter& painter) override;
};

}  // namespace ostrel::ui
