// A spooler with the "VnPort" monitor, one port and the PostScript driver, set up through the
// spooler's own calls (as the installer does it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

namespace ostrel::test {

inline void InstallDriverFiles() {
  std::string dir;
  ASSERT_EQ(spooler::GetPrinterDriverDirectory(spooler::NativeEnvironment(), dir), 0);
  for (const auto& f : std::filesystem::directory_iterator(std::string(OSTREL_SOURCE_DIR) + "/data/driver"))
    std::filesystem::copy_file(f.path(), dir + "/" + f.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
}

inline spooler::DriverInfo3 PostScriptDriver() {
  spooler::DriverInfo3 d;
  d.name = u"Test PS";
  d.environment = spooler::NativeEnvironment();
  d.driver_path = u"PSCRIPT5.DLL";
  d.data_file = u"OEM.PPD";  // shipped as "oem.ppd": found without case
  d.config_file = u"PS5UI.DLL";
  d.help_file = u"PSCRIPT.HLP";
  d.dependent_files = {u"PSCRIPT.NTF"};
  d.default_data_type = u"RAW";
  return d;
}

// Monitor, port "TEST:" running command, driver and printer "Test Printer".
inline void InstallTestPrinter(const std::string& command) {
  ASSERT_EQ(spooler::AddMonitor(
                {u"VnPort", spooler::NativeEnvironment(), W(std::string(OSTREL_BIN_DIR) + "/vnmon")}),
            0);
  spooler::PrinterHandle xcv;
  ASSERT_EQ(spooler::OpenPrinter(u",XcvMonitor VnPort", spooler::PrinterAccess::ServerAdminister, xcv), 0);
  std::uint32_t status = 1;
  ASSERT_EQ(spooler::XcvData(xcv, u"AddPort", std::u16string(u"TEST:") + u'\0', 260, status), 0);
  ASSERT_EQ(status, 0u);
  RegistryKey port;
  ASSERT_EQ(port.Open(Hive::LocalMachine, spooler::PortConfigurationKey(u"VnPort", u"TEST:"), RegAccess::All),
            0);
  port.SetString(u"Command", W(command));
  InstallDriverFiles();
  ASSERT_EQ(spooler::AddPrinterDriver(PostScriptDriver()), 0);
  spooler::PrinterInfo2 p;
  p.printer_name = u"Test Printer";
  p.port_name = u"TEST:";
  p.driver_name = u"Test PS";
  p.attributes = spooler::kPrinterAttributeQueued;
  ASSERT_EQ(spooler::AddPrinter(p), 0);
}

}  // namespace ostrel::test
