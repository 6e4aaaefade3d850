/*
 * Runs RunInstaller end to end against the test environment's registry, spooler and files under
 * MachineRoot. Each test checks the console text, the messages recorded by ScriptedDialogs, and
 * the registry values, printer and configuration file left behind. Environment variables make the
 * spooler look stopped or hide Ghostscript, and the fixture clears them after each test. The cases
 * cover a fresh install followed by a second run that changes nothing, the access word, spooler
 * and driver failures, a missing configuration file, an exact Command match, and the order in
 * which Ghostscript registry keys are searched.
 */
#include "pdf/installer/installer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "pdf/gsdetect/ghostscript_registry.h"
#include "pdf/installer/installer_steps.h"
#include "pdf/jobfile/job_settings.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/os/user_dialogs.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// Console output of a first install in which Ghostscript is found; otherwise "Ghostscript not
// found." appears before the installing steps.
constexpr char kFreshRun[] =
    "OS :x64\n\nNo previous installation found.\n\n"
    "Installing print monitor...\n\nInstalling printer port...\n\n"
    "Installing printer driver and virtual printer...\n\n"
    "Vantor PS Printer installation complete.\n";
// A second run with everything in place prints only the platform line and the completion line.
constexpr char kCompleteRun[] = "OS :x64\n\nVantor PS Printer installation complete.\n";

// Registry path of the port's settings, for the monitor VnPort and the port OstrelPDF:.
std::u16string PortKey() { return spooler::PortConfigurationKey(u"VnPort", u"OstrelPDF:"); }

// Returns an empty string when the key cannot be opened or the value is absent, so tests compare
// against u"" to mean "not written".
std::u16string ReadString(std::u16string_view key_path, std::u16string_view name) {
  RegistryKey key;
  std::u16string value;
  if (key.Open(Hive::LocalMachine, key_path) == kErrorSuccess) key.QueryString(name, value);
  return value;
}

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every expected console text starts with "OS :x64", so the fixture stops on any other
    // platform.
    ASSERT_EQ(install::ChoosePlatform().console_line, "OS :x64\n\n")
        << "these tests expect an x86-64 machine";
    options_.installer_folder = OSTREL_BIN_DIR;
    // A zero pause keeps the installer's waits from slowing the tests.
    options_.pause = std::chrono::milliseconds(0);
    const std::string source = install::ChoosePlatform().driver_source_folder;
    fs::create_directories(source);
    // Copies the driver files from the source tree into the folder the installer reads them from,
    // so a test can remove one of them.
    for (const auto& f : fs::directory_iterator(std::string(OSTREL_SOURCE_DIR) + "/data/driver"))
      fs::copy_file(f.path(), source + "/" + f.path().filename().string(),
                    fs::copy_options::overwrite_existing);
  }
  // Clears the variables that tests set, so they do not leak into later tests.
  void TearDown() override {
    ::unsetenv("OSTREL_SPOOLER_STOPPED");
    ::unsetenv("OSTREL_HIDE_GHOSTSCRIPT");
  }

  // The default argument is the access word accepted with default options; a nonzero exit code
  // fails the test, but the output is still returned.
  std::string Run(const std::vector<std::string>& args = {"DMXQA"}) {
    std::ostringstream out;
    EXPECT_EQ(RunInstaller(args, options_, out, boxes_), 0);
    return out.str();
  }

  // Snapshot of every regular file under the machine root, paths and contents, used to show that a
  // second run writes nothing.
  static std::string State() {
    std::string all;
    for (const auto& f : fs::recursive_directory_iterator(MachineRoot()))
      if (f.is_regular_file()) all += f.path().string() + "\n" + test::ReadFile(f.path().string()) + "\n";
    return all;
  }

  InstallerOptions options_;
  ScriptedDialogs boxes_;
};

TEST_F(InstallerTest, InstallsOnceAndTheSecondRunChangesNothing) {
  EXPECT_EQ(Run(), kFreshRun);
  EXPECT_TRUE(boxes_.messages.empty());

  EXPECT_EQ(ReadString(PortKey(), u"Command"), W(std::string(OSTREL_BIN_DIR) + "/psconv"));
  EXPECT_EQ(ReadString(PortKey(), u"Printer"), u"Vantor PS Printer");
  RegistryKey port;
  ASSERT_EQ(port.Open(Hive::LocalMachine, PortKey()), kErrorSuccess);
  for (const auto& [name, expected] :
       {std::pair{u"ShowWindow", 2u}, {u"RunUser", 0u}, {u"Delay", 300u}, {u"Output", 0u}}) {
    // Starting from 99 keeps an unset value from passing by chance.
    std::uint32_t value = 99;
    EXPECT_EQ(port.QueryNumber(name, value), kErrorSuccess);
    EXPECT_EQ(value, expected);
  }
  const std::u16string uninstall =
      u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantor Port Monitor";
  EXPECT_EQ(ReadString(uninstall, u"DisplayName"), u"VnMon - Vantor Port Monitor");

  spooler::PrinterHandle printer;
  ASSERT_EQ(spooler::OpenPrinter(u"Vantor PS Printer", spooler::PrinterAccess::Use, printer), 0);
  spooler::PrinterInfo2 info;
  ASSERT_EQ(spooler::GetPrinter(printer, info), 0);
  EXPECT_EQ(info.port_name, u"OstrelPDF:");
  EXPECT_EQ(info.attributes, spooler::kPrinterAttributeQueued);
  EXPECT_EQ(info.devmode.paper_size, spooler::kPaperUser);
  EXPECT_EQ(info.devmode.print_quality, 600);

  const GhostscriptSearch gs = FindGhostscript();
  ASSERT_TRUE(gs.installation);
  // The configuration file holds GsPath and GsLib for the Ghostscript that the search finds, with
  // CRLF line ends.
  EXPECT_EQ(test::ReadFile(install::ConfigurationFile()),
            "[Vantor_PS_Printer]\r\nGsPath=" + N(gs.installation->dll) +
                "\r\nGsLib=" + N(LibrarySearchLine(gs.installation->lib)) + "\r\n");

  const std::string before = State();
  EXPECT_EQ(Run(), kCompleteRun);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(boxes_.messages.empty());
}

TEST_F(InstallerTest, AccessWord) {
  // Without arguments, or with a wrong word, nothing is printed and neither the registry nor the
  // configuration folder is created.
  EXPECT_EQ(Run({}), "");
  EXPECT_EQ(Run({"wrong"}), "");
  EXPECT_FALSE(fs::exists(MachineRoot() + "/registry"));
  EXPECT_FALSE(fs::exists(install::ConfigurationFolder()));
  options_.access_word = "OTHER";
  // Once the access word is changed, the old word is refused and the new one is accepted in lower
  // case.
  EXPECT_EQ(Run({"DMXQA"}), "");
  EXPECT_EQ(Run({"other"}), kFreshRun);
}

TEST_F(InstallerTest, SpoolerNotRunning) {
  ::setenv("OSTREL_SPOOLER_STOPPED", "1", 1);
  // With the spooler stopped, the run fails right after the previous-install check, and the user
  // is told to start the service.
  EXPECT_EQ(Run(),
            "OS :x64\n\nNo previous installation found.\n\nInstalling print monitor...\n\n"
            "Vantor PS Printer installation failed.\n");
  ASSERT_EQ(boxes_.messages.size(), 1u);
  EXPECT_EQ(N(boxes_.messages[0].text),
            "Check \"Print Spooler\" service status. Start the service if its not running and try again.");
}

TEST_F(InstallerTest, GhostscriptMissingStillInstallsThePrinter) {
  ::setenv("OSTREL_HIDE_GHOSTSCRIPT", "1", 1);
  const std::string out = Run();
  // The output up to the first "Installing" shows that a missing Ghostscript is reported, yet the
  // install goes on without writing the configuration file.
  EXPECT_EQ(out.substr(0, out.find("Installing")),
            "OS :x64\n\nNo previous installation found.\n\nGhostscript not found.\n\n");
  EXPECT_NE(out.find("installation complete."), std::string::npos);
  EXPECT_FALSE(fs::exists(install::ConfigurationFile()));
}

TEST_F(InstallerTest, MissingDriverFileFailsBeforeThePrinterIsAdded) {
  // Removing one driver file makes the run fail before the printer is added and before the port's
  // Command is written.
  fs::remove(install::ChoosePlatform().driver_source_folder + "/PSCRIPT.HLP");
  EXPECT_NE(Run().find("Vantor PS Printer installation failed.\n"), std::string::npos);
  spooler::PrinterHandle printer;
  EXPECT_EQ(spooler::OpenPrinter(u"Vantor PS Printer", spooler::PrinterAccess::Use, printer),
            kErrorInvalidPrinterName);
  EXPECT_EQ(ReadString(PortKey(), u"Command"), u"");
}

TEST_F(InstallerTest, PrinterPresentWithoutConfigurationFails) {
  ASSERT_EQ(Run(), kFreshRun);
  // With only the configuration file gone, the printer counts as a previous installation; adding
  // the port again fails because it exists, and the profile file records Install=2.
  fs::remove(install::ConfigurationFile());
  EXPECT_EQ(Run(),
            "OS :x64\n\nPrevious installation found.\n\n"
            "Installing print monitor...\n\nInstalling printer port...\n\n"
            "Installing printer driver and virtual printer...\n\n"
            "Vantor PS Printer installation failed.\n");
  ASSERT_EQ(boxes_.messages.size(), 2u);
  EXPECT_EQ(N(boxes_.messages[0].text), "Missing configuration setting file please re-install the software.");
  EXPECT_EQ(N(boxes_.messages[1].text),
            "Cannot create a file when that file already exists.");  // the port exists
  EXPECT_EQ(test::ReadFile(install::ProfileFile()), "[Vantor_PS_Printer]\r\nInstall=2\r\n");
}

TEST_F(InstallerTest, CommandMustNameThisPsconvExactly) {
  ASSERT_EQ(Run(), kFreshRun);
  RegistryKey port;
  ASSERT_EQ(port.Open(Hive::LocalMachine, PortKey(), RegAccess::All), kErrorSuccess);
  // Changing only the case of Command makes the run report a previous installation, so the path
  // must match exactly.
  port.SetString(u"Command", W(std::string(OSTREL_BIN_DIR) + "/PSCONV"));
  EXPECT_NE(Run().find("Previous installation found.\n\n"), std::string::npos);
}

TEST_F(InstallerTest, InstalledMonitorIsKeptWithoutUninstallEntry) {
  fs::create_directories(std::string(OSTREL_BIN_DIR));
  // A monitor registered before the run is kept, and no uninstall entry is created for it.
  ASSERT_EQ(spooler::AddMonitor({u"VnPort", u"Windows x64", W(std::string(OSTREL_BIN_DIR) + "/vnmon")}), 0);
  EXPECT_EQ(Run(), kFreshRun);
  RegistryKey entry;
  EXPECT_EQ(entry.Open(Hive::LocalMachine,
                       u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantor Port Monitor"),
            kErrorFileNotFound);
}

TEST_F(InstallerTest, GhostscriptKeysAreSearchedInOrder) {
  const GhostscriptSearch installed = FindGhostscript();
  ASSERT_TRUE(installed.installation);
  const std::u16string dll = installed.installation->dll;
  RegistryKey key;
  ASSERT_EQ(key.Create(Hive::LocalMachine, u"SOFTWARE\\GPL Ghostscript\\9.99"), kErrorSuccess);
  key.SetString(u"GS_DLL", dll);
  // The GPL key has a higher version, yet the AFPL keys are searched first.
  key.SetString(u"GS_LIB", u"/gpl");
  // AFPL comes first; of its versions, the non-numeric name and the one without a library
  // file are passed over, and GS_LIB may be empty.
  for (const auto& [name, file, lib] : {std::tuple{u"beta", dll, u"/x"},
                                        {u"8.1", u"/missing/libgs.so", u"/y"},
                                        {u"8.2", dll, u""},
                                        {u"8.3", dll, u"/z"}}) {
    ASSERT_EQ(key.Create(Hive::LocalMachine, std::u16string(u"SOFTWARE\\AFPL Ghostscript\\") + name),
              kErrorSuccess);
    key.SetString(u"GS_DLL", file);
    key.SetString(u"GS_LIB", lib);
  }
  const GhostscriptSearch found = FindGhostscript();
  ASSERT_TRUE(found.installation);
  // Version 8.2 is chosen even with an empty GS_LIB, and the GsLib line is then left out of the
  // configuration file.
  EXPECT_EQ(found.installation->version, u"8.2");
  EXPECT_EQ(Run(), kFreshRun);
  EXPECT_EQ(test::ReadFile(install::ConfigurationFile()), "[Vantor_PS_Printer]\r\nGsPath=" + N(dll) + "\r\n");
}

}  // namespace
}  // namespace ostrel
