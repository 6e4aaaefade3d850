// The wizard's start: refuses a second instance ("Another Instance of Ostrel is running."),
// removes the run folders that killed runs left behind, then builds the main frame and shows
// it maximised.
#pragma once

#include <memory>

#include "platform/os/single_instance.h"
#include "ui/main_frame.h"

namespace ostrel::ui {

// lock: the single-instance lock of the converter's mutex (kInstanceMutex), held for as long
// as the frame lives. Null when another instance runs or the engine cannot start (the user
// has been told).
std::unique_ptr<CMainFrame> StartWizard(WizardServices services, SingleInstanceLock& lock);

}  // namespace ostrel::ui
