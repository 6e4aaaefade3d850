#include "ui/wizard_start.h"

#include "platform/os/paths.h"

namespace ostrel::ui {

std::unique_ptr<CMainFrame> StartWizard(WizardServices services, SingleInstanceLock& lock) {
  if (!lock.TryAcquire()) {
    services.dialogs.ShowMessage(u"Another Instance of Ostrel is running.", MessageIcon::Information);
    return nullptr;
  }
  // The run folders of a wizard or command that was killed mid-run go now, not at the next run.
  try {
    RemoveStaleRunFolders();
  } catch (const PathError&) {
    // The runtime folder is unusable; a run says so when it starts.
  }
  std::unique_ptr<CMainFrame> frame = CMainFrame::Create(std::move(services));
  if (frame) frame->showMaximized();
  return frame;
}

}  // namespace ostrel::ui
