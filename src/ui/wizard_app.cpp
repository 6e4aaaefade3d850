/*
 * Starts the wizard's application, dialogs, single-instance lock and run factory, then runs the
 * event loop.
 */
#include "ui/wizard_app.h"

#include <QApplication>
#include <cstdlib>

#include "conversion/run_driver.h"
#include "platform/os/single_instance.h"
#include "ui/app_palette.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/product.h"
#include "ui/dialogs/qt_dialogs.h"
#include "ui/qt_text.h"
#include "ui/pages/wizard_run.h"
#include "ui/wizard_start.h"

namespace ostrel::ui {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty does not count.
  return value && *value;
}

}  // namespace

bool DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

int RunWizardProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStr(kProductName));
  QApplication::setDesktopFileName(QStringLiteral("ostrelconv"));
  ApplyPaletteFromEnvironment();
  QtDialogs dialogs;
  ModalDialogRunner runner;
  // The lock lives until the event loop returns.
  SingleInstanceLock lock(kInstanceMutex);
  const std::unique_ptr<CMainFrame> frame =
      StartWizard({dialogs, runner, ConversionRunFactory(WorkerProgram())}, lock);
  // Without a frame the program ends with 1 and the event loop never starts.
  if (!frame) return 1;
  return QApplication::exec();
}

}  // namespace ostrel::ui
