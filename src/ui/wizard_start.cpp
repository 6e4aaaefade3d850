#include "ui/wizard_start.h"

namespace ostrel::ui {

std::unique_ptr<CMainFrame> StartWizard(WizardServices services, SingleInstanceLock& lock) {
  if (!lock.TryAcquire()) {
    services.dialogs.ShowMessage(u"Another Instance of Ostrel is running.", MessageIcon::Information);
    return nullptr;
  }
  std::unique_ptr<CMainFrame> frame = CMainFrame::Create(std::move(services));
  if (frame) frame->showMaximized();
  return frame;
}

}  // namespace ostrel::ui
