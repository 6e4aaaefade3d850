// The steps of the installation, each on its own (used by RunInstaller).
#pragma once

#include <ostream>
#include <string>

#include "pdf/installer/installer.h"
#include "platform/os/user_dialogs.h"

namespace ostrel::install {

inline constexpr char16_t kPrinterName[] = u"Vantor PS Printer";
inline constexpr char16_t kPortName[] = u"OstrelPDF:";
inline constexpr char16_t kMonitorName[] = u"VnPort";
inline constexpr char16_t kSectionName[] = u"Vantor_PS_Printer";
inline constexpr char kCommandProgram[] = "psconv";

// The names that depend on the machine's architecture.
struct PlatformConstants {
  std::string console_line;
  std::u16string environment;
  std::string monitor_program;
  std::string uninstaller;
  std::string driver_source_folder;
};
PlatformConstants ChoosePlatform();

std::string ConfigurationFolder();  // S/otemp
std::string ConfigurationFile();    // S/otemp/cfg
std::string ProfileFile();          // S/windows/prninst.INI
std::string ExpectedCommand(const InstallerOptions& options);

// True when the configuration file names an existing Ghostscript and the port runs our psconv.
bool InstallationComplete(const InstallerOptions& options, UserDialogs& boxes);

// Writes the configuration file from the Ghostscript found in the registry.
void WriteConfiguration(std::ostream& out, UserDialogs& boxes);
bool InstallMonitor(const PlatformConstants& platform, const InstallerOptions& options);
bool InstallPort(UserDialogs& boxes);
bool InstallDriverAndPrinter(const PlatformConstants& platform, const InstallerOptions& options);

}  // namespace ostrel::install
