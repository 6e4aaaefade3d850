#include "ui/wizard_app.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "conversion/run_driver.h"
#include "platform/os/single_instance.h"
#include "ui/app_palette.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/product.h"
#include "ui/dialogs/qt_dialogs.h"
#include "platform/os/text.h"
#include "ui/qt_text.h"
#include "ui/pages/wizard_run.h"
#include "ui/wizard_start.h"

namespace ostrel::ui {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

bool WizardArguments(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    std::error_code ec;
    if (arg.empty() || arg[0] == '-' || !std::filesystem::exists(arg, ec)) return false;
  }
  return true;
}

int RunWizardProgram(int argc, char** argv, const std::vector<std::string>& files) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStr(kProductName));
  QApplication::setDesktopFileName(QStringLiteral("ostrelconv"));
  ApplyPaletteFromEnvironment();
  QtDialogs dialogs;
  ModalDialogRunner runner;
  SingleInstanceLock lock(kInstanceMutex);
  const std::unique_ptr<CMainFrame> frame =
      StartWizard({dialogs, runner, ConversionRunFactory(WorkerProgram())}, lock);
  if (!frame) return 1;
  if (!files.empty()) {
    std::vector<std::u16string> paths;
    for (const std::string& file : files) {
      std::error_code ec;
      const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
      paths.push_back(Utf8ToUtf16(ec ? file : absolute.string()));
    }
    frame->AddLocalFiles(paths);
  }
  return QApplication::exec();
}

}  // namespace ostrel::ui
