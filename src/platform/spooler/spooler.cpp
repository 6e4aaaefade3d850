/*
 * Runs the spooler calls against registry keys under the Print root, with one subkey for each
 * monitor, port, version-3 driver and printer. Every public call except ClosePrinter first checks
 * the environment switch for a stopped spooler. OpenPrinter gives either a printer handle or, for
 * ",XcvMonitor " names, a monitor handle, and XcvData uses that monitor handle to create port
 * keys. AddPrinter needs a driver that ReadDriver finds and a port that FindPortMonitor resolves.
 * GetPrinter reads back the values that WritePrinterSettings and WriteDevMode store.
 */
#include "platform/spooler/spooler.h"

#include <dirent.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/registry/registry.h"
#include "platform/spooler/ppd.h"

namespace ostrel::spooler {

namespace {

// Every key this module reads or writes sits under this root, opened in the local machine hive.
constexpr std::u16string_view kPrintRoot = u"SYSTEM\\CurrentControlSet\\Control\\Print";
// A printer name that starts with this opens a monitor's configuration handle; the rest of the
// name is the monitor.
constexpr std::u16string_view kXcvMonitorPrefix = u",XcvMonitor ";

std::u16string Join(std::u16string_view a, std::u16string_view b) {
  std::u16string out(a);
  out += u'\\';
  out += b;
  return out;
}

std::u16string MonitorsKey() { return Join(kPrintRoot, u"Monitors"); }
std::u16string PrintersKey() { return Join(kPrintRoot, u"Printers"); }
std::u16string DriversKey(std::u16string_view environment) {
  return Join(Join(Join(kPrintRoot, u"Environments"), environment), u"Drivers\\Version-3");
}

// Any non-empty value other than "0" counts as stopped. An unset variable, an empty value or "0"
// means the spooler is running.
bool SpoolerStopped() {
  const char* v = std::getenv("OSTREL_SPOOLER_STOPPED");
  return v && *v && std::strcmp(v, "0") != 0;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::u16string ReadString(const RegistryKey& key, std::u16string_view name) {
  std::u16string value;
  return key.QueryString(name, value) == kErrorSuccess ? value : std::u16string();
}

// A missing or unreadable number gives fallback. This is how the priorities default to 1 and a
// driver's version to 3.
std::uint32_t ReadNumber(const RegistryKey& key, std::u16string_view name, std::uint32_t fallback = 0) {
  std::uint32_t value = 0;
  return key.QueryNumber(name, value) == kErrorSuccess ? value : fallback;
}

// Subkey names of a key, in order; empty when the key does not exist.
std::vector<std::u16string> SubKeys(std::u16string_view path) {
  std::vector<std::u16string> names;
  RegistryKey key;
  if (key.Open(Hive::LocalMachine, path) != kErrorSuccess) return names;
  std::u16string name;
  // Subkeys are read by index until EnumSubKey stops returning success.
  for (std::uint32_t i = 0; key.EnumSubKey(i, name) == kErrorSuccess; ++i) names.push_back(name);
  return names;
}

bool KeyExists(std::u16string_view path) {
  RegistryKey key;
  return key.Open(Hive::LocalMachine, path) == kErrorSuccess;
}

// A monitor is installed when its key names its program.
bool MonitorInstalled(std::u16string_view name, std::string* program = nullptr) {
  RegistryKey key;
  if (key.Open(Hive::LocalMachine, MonitorKey(name)) != kErrorSuccess) return false;
  // When the key opens, program receives the Driver value whatever it holds. A key with an empty
  // or missing Driver value counts as not installed.
  const std::u16string driver = ReadString(key, u"Driver");
  if (program) *program = N(driver);
  return !driver.empty();
}

// The default device settings of a driver, from its printer description.
DevMode DriverDefaults(const DriverInfo3& driver) {
  DevMode mode;
  PpdInfo ppd;
  const std::string path = DriverFilePath(driver, driver.data_file);
  // Without a data file, a path found in the driver directory, or a readable description, an
  // all-zero DevMode is returned.
  if (path.empty() || !ReadPpd(path, ppd)) return mode;
  mode.paper_size = PaperCode(ppd.default_page_size);
  mode.print_quality = static_cast<std::int16_t>(ppd.default_resolution);
  return mode;
}

void WriteDevMode(RegistryKey& key, const DevMode& mode) {
  // Each field is stored as its unsigned 16-bit pattern, so -1 becomes 65535. ReadDevMode casts
  // the value back to int16, which gives -1 again.
  key.SetNumber(u"DevMode PaperSize", static_cast<std::uint16_t>(mode.paper_size));
  key.SetNumber(u"DevMode PaperWidth", static_cast<std::uint16_t>(mode.paper_width));
  key.SetNumber(u"DevMode PaperLength", static_cast<std::uint16_t>(mode.paper_length));
  key.SetNumber(u"DevMode PrintQuality", static_cast<std::uint16_t>(mode.print_quality));
}

// A printer's settings other than its device mode, as GetPrinter reads them back.
void WritePrinterSettings(RegistryKey& key, const PrinterInfo2& info) {
  // These are exactly the values GetPrinter reads back. The printer name is not stored because it
  // is the key's own name.
  key.SetString(u"Port", info.port_name);
  key.SetString(u"Printer Driver", info.driver_name);
  key.SetString(u"Print Processor", info.print_processor);
  key.SetString(u"Datatype", info.data_type);
  key.SetNumber(u"Attributes", info.attributes);
  key.SetNumber(u"Priority", info.priority);
  key.SetNumber(u"Default Priority", info.default_priority);
}

DevMode ReadDevMode(const RegistryKey& key) {
  DevMode mode;
  mode.paper_size = static_cast<std::int16_t>(ReadNumber(key, u"DevMode PaperSize"));
  mode.paper_width = static_cast<std::int16_t>(ReadNumber(key, u"DevMode PaperWidth"));
  mode.paper_length = static_cast<std::int16_t>(ReadNumber(key, u"DevMode PaperLength"));
  mode.print_quality = static_cast<std::int16_t>(ReadNumber(key, u"DevMode PrintQuality"));
  return mode;
}

long ReadDriver(std::u16string_view environment, std::u16string_view name, DriverInfo3& info) {
  RegistryKey key;
  if (key.Open(Hive::LocalMachine, Join(DriversKey(environment), name)) != kErrorSuccess)
    return kErrorUnknownPrinterDriver;
  // Resetting info first means a value missing from the registry comes back empty, not left over
  // from an earlier call.
  info = DriverInfo3{};
  info.version = ReadNumber(key, u"Version", 3);
  info.name = std::u16string(name);
  info.environment = std::u16string(environment);
  info.driver_path = ReadString(key, u"Driver");
  info.data_file = ReadString(key, u"Data File");
  info.config_file = ReadString(key, u"Configuration File");
  info.help_file = ReadString(key, u"Help File");
  const std::u16string deps = ReadString(key, u"Dependent Files");
  std::size_t start = 0;
  // Splits the semicolon list that AddPrinterDriver writes and skips empty pieces. For example,
  // "a.dll;;b.dll;" gives a.dll and b.dll.
  while (start < deps.size()) {
    std::size_t end = deps.find(u';', start);
    if (end == std::u16string::npos) end = deps.size();
    if (end > start) info.dependent_files.push_back(deps.substr(start, end - start));
    start = end + 1;
  }
  info.monitor_name = ReadString(key, u"Monitor");
  info.default_data_type = ReadString(key, u"Datatype");
  return kErrorSuccess;
}

}  // namespace

// Fixed texts for the codes this module returns. Any other code falls to the default; for example,
// 1234 gives "Unknown error 1234.".
std::u16string SystemErrorText(long code) {
  switch (code) {
    case kErrorSuccess: return u"The operation completed successfully.";
    case kErrorFileNotFound: return u"The system cannot find the file specified.";
    case kErrorAccessDenied: return u"Access is denied.";
    case kErrorInvalidHandle: return u"The handle is invalid.";
    case kErrorInvalidParameter: return u"The parameter is incorrect.";
    case kErrorInsufficientBuffer: return u"The data area passed to a system call is too small.";
    case kErrorAlreadyExists: return u"Cannot create a file when that file already exists.";
    case kRpcServerUnavailable: return u"The RPC server is unavailable.";
    case kErrorUnknownPort: return u"The specified port is unknown.";
    case kErrorUnknownPrinterDriver: return u"The printer driver is unknown.";
    case kErrorInvalidPrinterName: return u"The printer name is invalid.";
    case kErrorPrinterAlreadyExists: return u"The printer already exists.";
    case kErrorUnknownPrintMonitor: return u"The specified print monitor is unknown.";
    default: return u"Unknown error " + W(std::to_string(code)) + u".";
  }
}

std::u16string NativeEnvironment() {
  struct utsname u {};
  // A failing uname also selects the x86 environment.
  if (::uname(&u) == 0 && std::strcmp(u.machine, "x86_64") == 0) return u"Windows x64";
  return u"Windows NT x86";
}

std::u16string MonitorKey(std::u16string_view monitor) { return Join(MonitorsKey(), monitor); }

// Ports sit under their monitor's key. For example, monitor M and port P give
// ...\Monitors\M\Ports\P.
std::u16string PortConfigurationKey(std::u16string_view monitor, std::u16string_view port) {
  return Join(Join(MonitorKey(monitor), u"Ports"), port);
}

long OpenPrinter(std::u16string_view name, PrinterAccess access, PrinterHandle& handle) {
  (void)access;
  handle = PrinterHandle{};
  // A stopped spooler is tested before the name, so that result wins over an invalid name. The
  // access argument is never checked.
  if (SpoolerStopped()) return kRpcServerUnavailable;
  if (name.starts_with(kXcvMonitorPrefix)) {
    const std::u16string_view monitor = name.substr(kXcvMonitorPrefix.size());
    // The monitor part must name an installed monitor. The handle then keeps both the monitor and
    // the full name.
    if (!MonitorInstalled(monitor)) return kErrorInvalidPrinterName;
    handle.monitor_ = std::u16string(monitor);
  } else if (name.empty() || !KeyExists(Join(PrintersKey(), name))) {
    return kErrorInvalidPrinterName;
  }
  handle.open_ = true;
  handle.name_ = std::u16string(name);
  return kErrorSuccess;
}

void ClosePrinter(PrinterHandle& handle) { handle = PrinterHandle{}; }

long EnumMonitors(std::vector<MonitorInfo1>& monitors, std::size_t buffer_bytes) {
  monitors.clear();
  if (SpoolerStopped()) return kRpcServerUnavailable;
  std::size_t needed = 0;
  for (const auto& name : SubKeys(MonitorsKey())) {
    if (!MonitorInstalled(name)) continue;
    // Each record needs one pointer plus the name in UTF-16 with its zero. For example, an
    // 11-character name on a 64-bit build needs 8 + 12 * 2 = 32 bytes.
    needed += sizeof(void*) + (name.size() + 1) * sizeof(char16_t);
    monitors.push_back({name});
  }
  // When the buffer is too small the list is emptied, so the caller gets all monitors or none.
  if (needed > buffer_bytes) {
    monitors.clear();
    return kErrorInsufficientBuffer;
  }
  return kErrorSuccess;
}

long AddMonitor(const MonitorInfo2& info) {
  if (SpoolerStopped()) return kRpcServerUnavailable;
  // A backslash would add a level to the registry path, so it is refused, as is an empty name.
  if (info.name.empty() || info.name.find(u'\\') != std::u16string::npos) return kErrorInvalidParameter;
  if (MonitorInstalled(info.name)) return kErrorAlreadyExists;
  // The monitor's program must exist as a regular file before any key is created.
  if (!FileExists(N(info.dll_name))) return kErrorFileNotFound;
  RegistryKey key;
  if (const long rc = key.Create(Hive::LocalMachine, MonitorKey(info.name)); rc != kErrorSuccess) return rc;
  return key.SetString(u"Driver", info.dll_name);
}

long XcvData(PrinterHandle& handle, std::u16string_view request, std::u16string_view input,
             std::size_t output_bytes, std::uint32_t& status) {
  (void)output_bytes;
  if (SpoolerStopped()) return kRpcServerUnavailable;
  if (!handle.open_ || handle.monitor_.empty()) return kErrorInvalidHandle;
  if (request != u"AddPort") return kErrorInvalidParameter;
  // The port name arrives with its terminating zero.
  std::u16string port(input.substr(0, input.find(u'\0')));
  // Input without a zero is taken whole. A bad port name is reported through status, while the
  // call itself returns success.
  if (port.empty() || port.find(u'\\') != std::u16string::npos) {
    status = kErrorInvalidParameter;
    return kErrorSuccess;
  }
  std::u16string owner;
  std::string program;
  // A port counts as existing when any installed monitor has it, not only this handle's monitor.
  if (FindPortMonitor(port, owner, program)) {
    status = kErrorAlreadyExists;
    return kErrorSuccess;
  }
  RegistryKey key;
  status =
      static_cast<std::uint32_t>(key.Create(Hive::LocalMachine, PortConfigurationKey(handle.monitor_, port)));
  return kErrorSuccess;
}

long GetPrinterDriverDirectory(std::u16string_view environment, std::string& directory) {
  if (SpoolerStopped()) return kRpcServerUnavailable;
  std::string arch;
  if (environment == u"Windows x64")
    arch = "x64";
  else if (environment == u"Windows NT x86")
    arch = "w32x86";
  else
    return kErrorInvalidParameter;
  directory = JoinPath(SystemDirectory(), "spool/drivers/" + arch + "/3");
  if (!MakeFolders(directory)) return kErrorAccessDenied;
  return kErrorSuccess;
}

std::string DriverFilePath(const DriverInfo3& driver, std::u16string_view file_name) {
  std::string dir;
  // An empty file name or an unknown environment gives an empty path, which callers treat as a
  // missing file.
  if (file_name.empty() || GetPrinterDriverDirectory(driver.environment, dir) != kErrorSuccess) return {};
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (const dirent* e = ::readdir(d)) {
    // The first directory entry equal to file_name, ignoring case, is taken. If that entry is not
    // a regular file, the result is empty and no later entry is tried.
    if (EqualsNoCase(W(e->d_name), file_name)) {
      found = JoinPath(dir, e->d_name);
      break;
    }
  }
  ::closedir(d);
  return FileExists(found) ? found : std::string();
}

long AddPrinterDriver(const DriverInfo3& info) {
  if (SpoolerStopped()) return kRpcServerUnavailable;
  if (info.name.empty() || info.name.find(u'\\') != std::u16string::npos) return kErrorInvalidParameter;
  // The driver, data and configuration files are always checked, so an empty one fails with file
  // not found. The help file is checked only when it is given.
  std::vector<std::u16string> files = {info.driver_path, info.data_file, info.config_file};
  if (!info.help_file.empty()) files.push_back(info.help_file);
  files.insert(files.end(), info.dependent_files.begin(), info.dependent_files.end());
  for (const auto& f : files)
    if (DriverFilePath(info, f).empty()) return kErrorFileNotFound;
  RegistryKey key;
  if (const long rc = key.Create(Hive::LocalMachine, Join(DriversKey(info.environment), info.name));
      rc != kErrorSuccess)
    return rc;
  std::u16string deps;
  // Each dependent file is followed by ';'. For example, a.dll and b.dll give "a.dll;b.dll;",
  // which ReadDriver splits back into the two names.
  for (const auto& d : info.dependent_files) deps += d + u";";
  key.SetNumber(u"Version", info.version);
  key.SetString(u"Driver", info.driver_path);
  key.SetString(u"Data File", info.data_file);
  key.SetString(u"Configuration File", info.config_file);
  key.SetString(u"Help File", info.help_file);
  key.SetString(u"Dependent Files", deps);
  key.SetString(u"Monitor", info.monitor_name);
  return key.SetString(u"Datatype", info.default_data_type);
}

long AddPrinter(const PrinterInfo2& info, PrinterHandle* handle) {
  if (SpoolerStopped()) return kRpcServerUnavailable;
  if (info.printer_name.empty() || info.printer_name.find_first_of(u"\\,") != std::u16string::npos)
    return kErrorInvalidPrinterName;
  const std::u16string path = Join(PrintersKey(), info.printer_name);
  if (KeyExists(path)) return kErrorPrinterAlreadyExists;
  DriverInfo3 driver;
  // The driver is looked up only in the native environment, and the port must belong to an
  // installed monitor. Both checks happen before the printer key is created.
  if (ReadDriver(NativeEnvironment(), info.driver_name, driver) != kErrorSuccess)
    return kErrorUnknownPrinterDriver;
  std::u16string monitor;
  std::string program;
  if (!FindPortMonitor(info.port_name, monitor, program)) return kErrorUnknownPort;
  RegistryKey key;
  if (const long rc = key.Create(Hive::LocalMachine, path); rc != kErrorSuccess) return rc;
  WritePrinterSettings(key, info);
  // The device settings count as given when the paper size or the quality is non-zero. Otherwise
  // the defaults from the driver's description are stored.
  const bool has_devmode = info.devmode.paper_size != 0 || info.devmode.print_quality != 0;
  WriteDevMode(key, has_devmode ? info.devmode : DriverDefaults(driver));
  // When a handle is requested, the printer is opened after its key exists. If that open fails,
  // its error is returned even though the printer stays added.
  if (handle) return OpenPrinter(info.printer_name, PrinterAccess::Administer, *handle);
  return kErrorSuccess;
}

long GetPrinter(const PrinterHandle& handle, PrinterInfo2& info) {
  if (SpoolerStopped()) return kRpcServerUnavailable;
  // Monitor configuration handles have no printer key, so they are refused.
  if (!handle.IsOpen() || handle.IsMonitorConfiguration()) return kErrorInvalidHandle;
  RegistryKey key;
  if (key.Open(Hive::LocalMachine, Join(PrintersKey(), handle.Name())) != kErrorSuccess)
    return kErrorInvalidPrinterName;
  info = PrinterInfo2{};
  info.printer_name = handle.Name();
  info.port_name = ReadString(key, u"Port");
  info.driver_name = ReadString(key, u"Printer Driver");
  info.print_processor = ReadString(key, u"Print Processor");
  info.data_type = ReadString(key, u"Datatype");
  info.attributes = ReadNumber(key, u"Attributes");
  info.priority = ReadNumber(key, u"Priority", 1);
  info.default_priority = ReadNumber(key, u"Default Priority", 1);
  info.devmode = ReadDevMode(key);
  return kErrorSuccess;
}

long SetPrinter(const PrinterHandle& handle, const PrinterInfo2& info) {
  if (SpoolerStopped()) return kRpcServerUnavailable;
  if (!handle.IsOpen() || handle.IsMonitorConfiguration()) return kErrorInvalidHandle;
  RegistryKey key;
  if (const long rc = key.Open(Hive::LocalMachine, Join(PrintersKey(), handle.Name()), RegAccess::All);
      rc != kErrorSuccess)
    return rc == kErrorFileNotFound ? kErrorInvalidPrinterName : rc;
  std::u16string monitor;
  std::string program;
  // The port and driver are checked before anything is written, so a rejected call leaves the
  // stored settings unchanged.
  if (!FindPortMonitor(info.port_name, monitor, program)) return kErrorUnknownPort;
  DriverInfo3 driver;
  if (ReadDriver(NativeEnvironment(), info.driver_name, driver) != kErrorSuccess)
    return kErrorUnknownPrinterDriver;
  WritePrinterSettings(key, info);
  // Unlike AddPrinter, this stores the device settings as given, zeros included, with no driver
  // defaults.
  WriteDevMode(key, info.devmode);
  return kErrorSuccess;
}

long GetPrinterDriver(const PrinterHandle& handle, DriverInfo3& info) {
  PrinterInfo2 printer;
  if (const long rc = GetPrinter(handle, printer); rc != kErrorSuccess) return rc;
  return ReadDriver(NativeEnvironment(), printer.driver_name, info);
}

bool FindPortMonitor(std::u16string_view port, std::u16string& monitor, std::string& program) {
  if (port.empty()) return false;
  for (const auto& name : SubKeys(MonitorsKey())) {
    // Monitors are tried in enumeration order. The first one with the port's key and a named
    // program wins; a monitor without a program is passed over.
    if (!KeyExists(PortConfigurationKey(name, port))) continue;
    if (!MonitorInstalled(name, &program)) continue;
    monitor = name;
    return true;
  }
  return false;
}

}  // namespace ostrel::spooler
