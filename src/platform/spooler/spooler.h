// The print spooler stand-in: monitors, ports, printer drivers and printers, with the calls and
// failure cases of the Windows spooler that the installer and the print helper use.
//
// The printer database is kept in the machine's registry hive (under S), as Windows keeps it:
//   SYSTEM\CurrentControlSet\Control\Print\Monitors\<monitor>           "Driver" = monitor path
//   ...\Print\Monitors\<monitor>\Ports\<port>                          port configuration
//   ...\Print\Environments\<environment>\Drivers\Version-3\<driver>     driver files and types
//   ...\Print\Printers\<printer>                                       port, driver, settings
// The driver directory is <system directory>/spool/drivers/<x64|w32x86>/3; driver file names
// are matched there without case, as Windows does.
//
// Setting OSTREL_SPOOLER_STOPPED=1 stands for a spooler service that is not running: every
// call then fails with kRpcServerUnavailable (status codes: platform/os/status_codes.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/status_codes.h"

namespace ostrel::spooler {

// The system's text for a status code ("The printer already exists." ...).
std::u16string SystemErrorText(long code);

// "Windows x64" on x86-64 machines, "Windows NT x86" on every other.
std::u16string NativeEnvironment();

// Paper codes of the device settings.
inline constexpr std::int16_t kPaperLetter = 1;
inline constexpr std::int16_t kPaperA4 = 9;
inline constexpr std::int16_t kPaperUser = 256;

// The device settings the printer device context honours.
struct DevMode {
  std::int16_t paper_size = 0;     // paper code; kPaperUser uses paper_width/paper_length
  std::int16_t paper_width = 0;    // tenths of a millimetre, for kPaperUser
  std::int16_t paper_length = 0;   // tenths of a millimetre, for kPaperUser
  std::int16_t print_quality = 0;  // dots per inch; 0 takes the printer description's default
};

struct MonitorInfo1 {
  std::u16string name;
};

struct MonitorInfo2 {
  std::u16string name;
  std::u16string environment;
  std::u16string dll_name;  // full path of the monitor's program
};

struct DriverInfo3 {
  std::uint32_t version = 3;
  std::u16string name;
  std::u16string environment;
  std::u16string driver_path;
  std::u16string data_file;
  std::u16string config_file;
  std::u16string help_file;
  std::vector<std::u16string> dependent_files;
  std::u16string monitor_name;
  std::u16string default_data_type;
};

inline constexpr std::uint32_t kPrinterAttributeQueued = 2;

struct PrinterInfo2 {
  std::u16string printer_name;
  std::u16string port_name;
  std::u16string driver_name;
  std::u16string print_processor;
  std::u16string data_type;
  std::uint32_t attributes = 0;
  std::uint32_t priority = 1;
  std::uint32_t default_priority = 1;
  DevMode devmode;
};

enum class PrinterAccess { Use, Administer, ServerAdminister };

// An open printer, or the configuration handle of a monitor (name ",XcvMonitor <monitor>").
class PrinterHandle {
 public:
  bool IsOpen() const { return open_; }
  const std::u16string& Name() const { return name_; }
  bool IsMonitorConfiguration() const { return !monitor_.empty(); }

 private:
  friend long OpenPrinter(std::u16string_view, PrinterAccess, PrinterHandle&);
  friend long AddPrinter(const PrinterInfo2&, PrinterHandle*);
  friend void ClosePrinter(PrinterHandle&);
  friend long XcvData(PrinterHandle&, std::u16string_view, std::u16string_view, std::size_t, std::uint32_t&);
  bool open_ = false;
  std::u16string name_;
  std::u16string monitor_;
};

long OpenPrinter(std::u16string_view name, PrinterAccess access, PrinterHandle& handle);
void ClosePrinter(PrinterHandle& handle);

// Lists the installed monitors; kErrorInsufficientBuffer when their level-1 records (names in
// UTF-16 with terminating zero, plus one pointer each) need more than buffer_bytes.
long EnumMonitors(std::vector<MonitorInfo1>& monitors, std::size_t buffer_bytes);
// Installs a monitor; kErrorAlreadyExists when one of that name exists, kErrorFileNotFound
// when its program does not exist.
long AddMonitor(const MonitorInfo2& info);

// The monitor's configuration call on a handle from OpenPrinter(",XcvMonitor <monitor>").
// The call itself succeeds for a known request; status then tells the request's outcome:
// "AddPort" creates the port (status kErrorAlreadyExists when it exists).
long XcvData(PrinterHandle& handle, std::u16string_view request, std::u16string_view input,
             std::size_t output_bytes, std::uint32_t& status);

long GetPrinterDriverDirectory(std::u16string_view environment, std::string& directory);
// Adds (or replaces) a driver; every named file must be in the driver directory.
long AddPrinterDriver(const DriverInfo3& info);
// Adds a printer on a known port with a known driver; kErrorPrinterAlreadyExists when one of
// that name exists. A printer added without device settings gets the driver's defaults.
long AddPrinter(const PrinterInfo2& info, PrinterHandle* handle = nullptr);
long GetPrinter(const PrinterHandle& handle, PrinterInfo2& info);
long SetPrinter(const PrinterHandle& handle, const PrinterInfo2& info);
long GetPrinterDriver(const PrinterHandle& handle, DriverInfo3& info);

// Full path of a file of an installed driver (found without case), empty when missing.
std::string DriverFilePath(const DriverInfo3& driver, std::u16string_view file_name);

// The registry path of a port's configuration key and of a monitor's key (HKLM).
std::u16string PortConfigurationKey(std::u16string_view monitor, std::u16string_view port);
std::u16string MonitorKey(std::u16string_view monitor);

// The monitor that owns a port and the path of its program; false when the port is unknown.
bool FindPortMonitor(std::u16string_view port, std::u16string& monitor, std::string& program);

}  // namespace ostrel::spooler
