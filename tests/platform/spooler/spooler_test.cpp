/*
 * Tests of the spooler API's result codes, its answer when the service is marked stopped, and PPD
 * reading. The first test depends on call order: some calls fail before test::InstallTestPrinter
 * sets up the monitor, port, driver and printer, and the later duplicate and lookup errors rely on
 * that state. The stopped-service test switches behaviour through an environment variable and
 * clears it afterwards. The PPD test reads the same description file the driver installs, so its
 * A4 default and 600 resolution match the printer settings checked earlier.
 */
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/spooler/ppd.h"
#include "spooler_fixture.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using namespace spooler;

TEST(Spooler, PrinterDatabaseFailureCases) {
  PrinterHandle h;
  EXPECT_EQ(OpenPrinter(u"Nobody", PrinterAccess::Use, h), kErrorInvalidPrinterName);
  // Before the monitor is added, its Xcv name opens nothing; the same call succeeds once the
  // printer is installed.
  EXPECT_EQ(OpenPrinter(u",XcvMonitor VnPort", PrinterAccess::ServerAdminister, h), kErrorInvalidPrinterName);
  EXPECT_EQ(AddMonitor({u"VnPort", NativeEnvironment(), u"/nonexistent/vnmon"}), kErrorFileNotFound);

  // /bin/true is the port's command; only the installed objects matter here.
  test::InstallTestPrinter("/bin/true");
  EXPECT_EQ(AddMonitor({u"VnPort", NativeEnvironment(), W(std::string(OSTREL_BIN_DIR) + "/vnmon")}),
            kErrorAlreadyExists);
  ASSERT_EQ(OpenPrinter(u",XcvMonitor VnPort", PrinterAccess::ServerAdminister, h), 0);
  std::uint32_t status = 0;
  // The call itself succeeds; the monitor's own result for a duplicate port comes back in status,
  // not as the return value.
  EXPECT_EQ(XcvData(h, u"AddPort", std::u16string(u"TEST:") + u'\0', 260, status), 0);
  EXPECT_EQ(status, static_cast<std::uint32_t>(kErrorAlreadyExists));
  EXPECT_EQ(XcvData(h, u"DeletePort", u"TEST:", 260, status), kErrorInvalidParameter);
  ClosePrinter(h);
  // The handle is rejected once ClosePrinter has run on it.
  EXPECT_EQ(XcvData(h, u"AddPort", u"X:", 260, status), kErrorInvalidHandle);

  PrinterInfo2 p;
  p.printer_name = u"Test Printer";
  p.port_name = u"TEST:";
  p.driver_name = u"Test PS";
  // Each following case changes one field, so the name, port and driver checks are each reached in
  // turn.
  EXPECT_EQ(AddPrinter(p), kErrorPrinterAlreadyExists);
  p.printer_name = u"Other";
  p.port_name = u"NOPORT:";
  EXPECT_EQ(AddPrinter(p), kErrorUnknownPort);
  p.port_name = u"TEST:";
  p.driver_name = u"No Driver";
  EXPECT_EQ(AddPrinter(p), kErrorUnknownPrinterDriver);

  DriverInfo3 d = test::PostScriptDriver();
  d.help_file = u"MISSING.HLP";
  // Every file listed in the driver must exist, including the help file.
  EXPECT_EQ(AddPrinterDriver(d), kErrorFileNotFound);

  // Monitors listed at level 1, with the buffer size checked.
  std::vector<MonitorInfo1> monitors;
  EXPECT_EQ(EnumMonitors(monitors, 8192), 0);
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].name, u"VnPort");
  // 8192 bytes holds the single monitor entry; 8 bytes does not, so the call reports the buffer as
  // too small.
  EXPECT_EQ(EnumMonitors(monitors, 8), kErrorInsufficientBuffer);

  // Settings are read and written back.
  ASSERT_EQ(OpenPrinter(u"Test Printer", PrinterAccess::Administer, h), 0);
  PrinterInfo2 info;
  ASSERT_EQ(GetPrinter(h, info), 0);
  EXPECT_EQ(info.devmode.paper_size, kPaperA4);  // the description's default
  info.devmode.paper_size = kPaperUser;
  EXPECT_EQ(SetPrinter(h, info), 0);
  ASSERT_EQ(GetPrinter(h, info), 0);
  EXPECT_EQ(info.devmode.paper_size, kPaperUser);
  EXPECT_EQ(info.devmode.print_quality, 600);
}

// Each call is expected to return kRpcServerUnavailable. The variable is unset at the end, and
// EXPECT failures do not skip that step.
TEST(Spooler, StoppedServiceAnswersEveryCall) {
  ::setenv("OSTREL_SPOOLER_STOPPED", "1", 1);
  PrinterHandle h;
  std::vector<MonitorInfo1> monitors;
  std::string dir;
  EXPECT_EQ(OpenPrinter(u"Vantor PS Printer", PrinterAccess::Use, h), kRpcServerUnavailable);
  EXPECT_EQ(EnumMonitors(monitors, 8192), kRpcServerUnavailable);
  EXPECT_EQ(GetPrinterDriverDirectory(NativeEnvironment(), dir), kRpcServerUnavailable);
  EXPECT_EQ(SystemErrorText(kRpcServerUnavailable), u"The RPC server is unavailable.");
  ::unsetenv("OSTREL_SPOOLER_STOPPED");
}

TEST(Ppd, ReadsPageSizesAndResolution) {
  PpdInfo ppd;
  ASSERT_TRUE(ReadPpd(std::string(OSTREL_SOURCE_DIR) + "/data/driver/oem.ppd", ppd));
  EXPECT_EQ(ppd.default_page_size, "A4");
  EXPECT_EQ(ppd.default_resolution, 600);
  EXPECT_EQ(ppd.papers["Letter"].width_pt, 612);
  EXPECT_EQ(ppd.papers["A4"].height_pt, 842);

  const std::string bad = test::MakeTempFolder() + "/bad.ppd";
  // Paper dimension and resolution values that are not numbers make the whole read fail.
  test::WriteFile(bad, "*PPD-Adobe: \"4.3\"\n*PaperDimension A4/A4: \"x y\"\n*DefaultResolution: dpi\n");
  EXPECT_FALSE(ReadPpd(bad, ppd));
  EXPECT_FALSE(ReadPpd(bad + ".missing", ppd));
}

}  // namespace
}  // namespace ostrel
