/*
 * Provides the individual installation steps and the checks around them: where the configuration
 * and profile files live, and whether an earlier installation is complete. It also holds four
 * steps: writing the configuration, registering the port monitor, adding the port, and adding the
 * driver and printer with the port's settings. Spooler and registry failures become false returns.
 * A failing configuration write shows a message box, and a failed port step writes a profile
 * record; neither stops the install.
 */
#include "pdf/installer/installer_steps.h"

#include <sys/utsname.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "pdf/gsdetect/ghostscript_registry.h"
#include "pdf/installer/ini_file.h"
#include "pdf/jobfile/job_settings.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

namespace ostrel::install {

namespace {

// These are byte limits for the monitor listing, the port's Command value and the AddPort output.
constexpr std::size_t kMonitorListBytes = 8192;
constexpr std::size_t kCommandBytes = 520;
constexpr std::size_t kXcvOutputBytes = 260;

bool RegularFileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The installer's profile record of a failed port step, read by tools outside this program.
void RecordPortFailure() {
  // The folder must exist before the profile file can be created in it.
  MakeFolders(WindowsDirectory());
  CIniFile profile;
  try {
    // An existing profile keeps its other entries; only the Install key is set.
    if (RegularFileExists(ProfileFile()))
      profile.OpenReadWrite(ProfileFile());
    else
      profile.Create(ProfileFile());
    // profile has no message box target, so a failed OpenReadWrite shows nothing and the record is
    // skipped.
    if (!profile.IsOpen()) return;
    profile.SetValue(profile.FindOrAddKey(profile.FindOrAddSection(kSectionName), u"Install"), u"2");
    profile.Save();
  } catch (const FileError&) {
    // The record is informational only.
  }
}

}  // namespace

PlatformConstants ChoosePlatform() {
  struct utsname u {};
  // A failing uname, or any machine other than x86_64, is treated as 32-bit.
  const bool x64 = ::uname(&u) == 0 && std::strcmp(u.machine, "x86_64") == 0;
  PlatformConstants p;
  p.console_line = x64 ? "OS :x64\n\n" : "OS :x32\n\n";
  p.environment = x64 ? u"Windows x64" : u"Windows NT x86";
  p.monitor_program = "vnmon";
  p.uninstaller = x64 ? "unvnmon64" : "unvnmon";
  p.driver_source_folder = JoinPath(SystemDirectory(), x64 ? "spool/QPSTmp64" : "spool/QPSTmp");
  return p;
}

std::string ConfigurationFolder() { return JoinPath(MachineRoot(), "otemp"); }
std::string ConfigurationFile() { return JoinPath(ConfigurationFolder(), "cfg"); }
std::string ProfileFile() { return JoinPath(WindowsDirectory(), "prninst.INI"); }
std::string ExpectedCommand(const InstallerOptions& options) {
  return JoinPath(options.installer_folder, kCommandProgram);
}

bool InstallationComplete(const InstallerOptions& options, UserDialogs& boxes) {
  // cfg carries boxes, so a missing configuration file shows the missing-file message before the
  // reinstall.
  CIniFile cfg(&boxes);
  if (!cfg.OpenRead(ConfigurationFile())) return false;
  CIniFile::CIniSection* section = cfg.FindSection(kSectionName);
  if (!section) return false;
  const std::u16string gs_path = cfg.GetValue(section, u"GsPath");
  // An interpreter path that no longer exists marks the installation incomplete.
  if (gs_path.empty() || !RegularFileExists(N(gs_path))) return false;

  RegistryKey port;
  const long rc =
      port.Open(Hive::LocalMachine, spooler::PortConfigurationKey(kMonitorName, kPortName), RegAccess::All);
  // A port key that exists but cannot be opened with full access cannot be checked, so it is taken
  // as complete.
  if (rc == kErrorAccessDenied) return true;
  if (rc != kErrorSuccess) return false;
  std::u16string command;
  if (port.QueryString(u"Command", command, kCommandBytes) != kErrorSuccess) return false;
  // File names on Linux differ by case, so the command must match exactly.
  return command == W(ExpectedCommand(options));
}

void WriteConfiguration(std::ostream& out, UserDialogs& boxes) {
  const GhostscriptSearch gs = FindGhostscript();
  // No key at all is reported on the console; a key without a usable version writes no
  // configuration file and shows nothing.
  if (!gs.key_found) {
    out << "Ghostscript not found.\n\n" << std::flush;
    return;
  }
  if (!gs.installation) return;
  CIniFile cfg(&boxes);
  try {
    // Create truncates any earlier configuration, so only the values from this search remain.
    cfg.Create(ConfigurationFile());
    CIniFile::CIniSection* section = cfg.FindOrAddSection(kSectionName);
    cfg.SetValue(cfg.FindOrAddKey(section, u"GsPath"), gs.installation->dll);
    const std::u16string search_line = LibrarySearchLine(gs.installation->lib);
    if (!search_line.empty()) cfg.SetValue(cfg.FindOrAddKey(section, u"GsLib"), search_line);
    cfg.Save();
  } catch (const FileError&) {
    boxes.ShowMessage(u"Cannot create configuration file.", MessageIcon::Error);
  }
}

bool InstallMonitor(const PlatformConstants& platform, const InstallerOptions& options) {
  std::vector<spooler::MonitorInfo1> monitors;
  // A failed listing fails the step, while a monitor already listed counts as installed and
  // nothing more is done.
  if (spooler::EnumMonitors(monitors, kMonitorListBytes) != kErrorSuccess) return false;
  for (const auto& m : monitors)
    if (m.name == kMonitorName) return true;
  const spooler::MonitorInfo2 info{kMonitorName, platform.environment,
                                   W(JoinPath(options.installer_folder, platform.monitor_program))};
  if (spooler::AddMonitor(info) != kErrorSuccess) return false;

  RegistryKey uninstall;
  const std::u16string uninstall_path = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  // The uninstall entry is optional: if its parent key can be neither opened nor created, the step
  // still succeeds because the monitor is already added.
  if (uninstall.Open(Hive::LocalMachine, uninstall_path, RegAccess::All) != kErrorSuccess &&
      uninstall.Create(Hive::LocalMachine, uninstall_path) != kErrorSuccess)
    return true;
  RegistryKey entry;
  // The two SetString results are not checked.
  if (entry.Create(Hive::LocalMachine, uninstall_path + u"\\Vantor Port Monitor") == kErrorSuccess) {
    entry.SetString(u"DisplayName", u"VnMon - Vantor Port Monitor");
    entry.SetString(u"UninstallString", W(JoinPath(SystemDirectory(), platform.uninstaller)));
  }
  return true;
}

bool InstallPort(UserDialogs& boxes) {
  spooler::PrinterHandle xcv;
  // The handle name addresses the monitor itself with server-administer access, which is what the
  // AddPort call below goes through.
  const long rc = spooler::OpenPrinter(std::u16string(u",XcvMonitor ") + kMonitorName,
                                       spooler::PrinterAccess::ServerAdminister, xcv);
  if (rc != kErrorSuccess) {
    boxes.ShowMessage(spooler::SystemErrorText(rc), MessageIcon::Information);
    RecordPortFailure();
    return false;
  }
  std::u16string input = kPortName;
  // The input carries the port name followed by a terminating null unit.
  input.push_back(u'\0');
  std::uint32_t status = 0;
  const long call = spooler::XcvData(xcv, u"AddPort", input, kXcvOutputBytes, status);
  // Either a failed call or a failing status is reported and recorded, but the step still returns
  // true, so the install goes on.
  if (call != kErrorSuccess || status != kErrorSuccess) {
    boxes.ShowMessage(spooler::SystemErrorText(call != kErrorSuccess ? call : static_cast<long>(status)),
                      MessageIcon::Information);
    RecordPortFailure();
  }
  spooler::ClosePrinter(xcv);
  return true;
}

bool InstallDriverAndPrinter(const PlatformConstants& platform, const InstallerOptions& options) {
  std::string driver_dir;
  if (spooler::GetPrinterDriverDirectory(platform.environment, driver_dir) != kErrorSuccess) return false;
  // All five driver files must be copied, overwriting earlier copies; the first failed copy ends
  // the step.
  for (const char* file : {"oem.ppd", "ps5ui.dll", "PSCRIPT5.DLL", "PSCRIPT.HLP", "PSCRIPT.NTF"}) {
    std::error_code ec;
    std::filesystem::copy_file(JoinPath(platform.driver_source_folder, file), JoinPath(driver_dir, file),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }

  spooler::DriverInfo3 driver;
  driver.version = 3;
  driver.name = kPrinterName;
  driver.environment = platform.environment;
  driver.driver_path = u"PSCRIPT5.DLL";
  driver.data_file = u"OEM.PPD";
  driver.config_file = u"PS5UI.DLL";
  driver.help_file = u"PSCRIPT.HLP";
  driver.dependent_files = {u"PSCRIPT.NTF"};
  driver.default_data_type = u"RAW";
  if (spooler::AddPrinterDriver(driver) != kErrorSuccess) return false;

  spooler::PrinterInfo2 printer;
  printer.printer_name = kPrinterName;
  printer.port_name = kPortName;
  printer.driver_name = kPrinterName;
  printer.print_processor = u"WinPrint";
  printer.data_type = u"RAW";
  printer.attributes = spooler::kPrinterAttributeQueued;
  printer.priority = 1;
  printer.default_priority = 1;
  spooler::PrinterHandle handle;
  if (spooler::AddPrinter(printer, &handle) != kErrorSuccess) return false;
  spooler::PrinterInfo2 settings;
  // Setting the paper size is optional; if reading the printer settings fails, it is skipped.
  if (spooler::GetPrinter(handle, settings) == kErrorSuccess) {
    settings.devmode.paper_size = spooler::kPaperUser;
    spooler::SetPrinter(handle, settings);
  }
  spooler::ClosePrinter(handle);

  RegistryKey port;
  const std::u16string port_key = spooler::PortConfigurationKey(kMonitorName, kPortName);
  if (port.Open(Hive::LocalMachine, port_key, RegAccess::All) != kErrorSuccess &&
      port.Create(Hive::LocalMachine, port_key) != kErrorSuccess)
    return false;
  try {
    // WorkFolder is called here only for its check; a PathError leaves the port key without values
    // and fails the step.
    WorkFolder();
  } catch (const PathError&) {
    return false;
  }
  // The value must match ExpectedCommand exactly, because InstallationComplete compares the two
  // byte for byte.
  port.SetString(u"Command", W(ExpectedCommand(options)));
  port.SetString(u"Printer", kPrinterName);
  port.SetNumber(u"ShowWindow", 2);
  port.SetNumber(u"RunUser", 0);
  port.SetNumber(u"Delay", 300);
  // The step's result comes from this last write alone.
  return port.SetNumber(u"Output", 0) == kErrorSuccess;
}

}  // namespace ostrel::install
