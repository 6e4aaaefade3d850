/*
 * Runs the printer installation once the first argument matches the access word, ignoring case. It
 * picks the platform constants, makes the configuration folder and checks whether the printer
 * already exists. A present printer with a complete configuration is left alone. Otherwise Install
 * writes the configuration and runs the monitor, port, and driver-and-printer steps in that order,
 * stopping at the first that fails, with a pause after each. The outcome is only printed; the exit
 * code stays 0.
 */
#include "pdf/installer/installer.h"

#include <cstdlib>
#include <thread>

#include "pdf/installer/installer_steps.h"
#include "platform/os/install_layout.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/spooler/spooler.h"

namespace ostrel {

namespace {

constexpr char16_t kSpoolerMessage[] =
    u"Check \"Print Spooler\" service status. Start the service if its not running and try again.";

bool PrinterPresent(UserDialogs& boxes) {
  spooler::PrinterHandle handle;
  // Opening with use access only tests whether the printer exists; the handle is closed at once.
  const long rc = spooler::OpenPrinter(install::kPrinterName, spooler::PrinterAccess::Use, handle);
  spooler::ClosePrinter(handle);
  // Access denied still means the printer exists.
  if (rc == kErrorSuccess || rc == kErrorAccessDenied) return true;
  // An unreachable spooler gets its own hint; every other code counts silently as absent.
  if (rc == kRpcServerUnavailable) boxes.ShowMessage(kSpoolerMessage, MessageIcon::Information);
  return false;
}

bool Install(const install::PlatformConstants& platform, const InstallerOptions& options, std::ostream& out,
             UserDialogs& boxes) {
  // The configuration step returns nothing, so its outcome never stops the remaining steps.
  install::WriteConfiguration(out, boxes);
  const auto pause = [&] { std::this_thread::sleep_for(options.pause); };
  out << "Installing print monitor...\n\n" << std::flush;
  if (!install::InstallMonitor(platform, options)) return false;
  pause();
  out << "Installing printer port...\n\n" << std::flush;
  if (!install::InstallPort(boxes)) return false;
  pause();
  out << "Installing printer driver and virtual printer...\n\n" << std::flush;
  if (!install::InstallDriverAndPrinter(platform, options)) return false;
  pause();
  return true;
}

}  // namespace

InstallerOptions DefaultInstallerOptions() {
  InstallerOptions options;
  // Empty environment values keep the defaults.
  if (const char* word = std::getenv("OSTREL_PRNINST_ACCESS_WORD"); word && *word) options.access_word = word;
  if (const char* ms = std::getenv("OSTREL_PRNINST_PAUSE_MS"); ms && *ms)
    options.pause = std::chrono::milliseconds(std::strtol(ms, nullptr, 10));
  options.installer_folder = HelperFolder();
  return options;
}

int RunInstaller(const std::vector<std::string>& args, const InstallerOptions& options, std::ostream& out,
                 UserDialogs& boxes) {
  // Without a matching word the program does nothing and still returns 0.
  if (args.empty() || !EqualsNoCase(W(args[0]), W(options.access_word))) return 0;
  const install::PlatformConstants platform = install::ChoosePlatform();
  out << platform.console_line << std::flush;
  MakeFolders(install::ConfigurationFolder());

  bool complete = false;
  if (PrinterPresent(boxes)) {
    // An existing printer whose configuration or port command is incomplete goes through the full
    // Install again.
    complete = install::InstallationComplete(options, boxes);
    if (!complete) {
      out << "Previous installation found.\n\n" << std::flush;
      complete = Install(platform, options, out, boxes);
    }
  } else {
    out << "No previous installation found.\n\n" << std::flush;
    complete = Install(platform, options, out, boxes);
  }
  out << (complete ? "Vantor PS Printer installation complete.\n"
                   : "Vantor PS Printer installation failed.\n")
      << std::flush;
  return 0;
}

}  // namespace ostrel
