/*
 * Tests DetectGhostscript, which reads version keys under LocalMachine "SOFTWARE\AFPL Ghostscript"
 * and fills a GhostscriptInstallation with a library path and a GS_LIB search path. When
 * OSTREL_HIDE_GHOSTSCRIPT is set it finds nothing and shows one information message through
 * ScriptedDialogs. SetVersion builds version keys for the tests. The fixture's TearDown clears
 * both the variable and the AFPL key, because registry keys outlive a single test.
 */
#include "pdf/job/ghostscript_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/os/text.h"
#include "platform/registry/registry.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

// Creates root\version; an empty dll or a null lib leaves that value unwritten, so a test can
// build a version that lacks it.
void SetVersion(std::u16string_view root, std::u16string_view version, const std::string& dll,
                const char* lib) {
  RegistryKey key;
  ASSERT_EQ(key.Create(Hive::LocalMachine, std::u16string(root) + u"\\" + std::u16string(version)),
            kErrorSuccess);
  if (!dll.empty()) {
    ASSERT_EQ(key.SetString(u"GS_DLL", W(dll)), kErrorSuccess);
  }
  if (lib) {
    ASSERT_EQ(key.SetString(u"GS_LIB", W(lib)), kErrorSuccess);
  }
}

// Removes "SOFTWARE\AFPL Ghostscript" and its version keys, so each test starts without it.
void RemoveAfplKey() {
  RegistryKey root;
  if (root.Open(Hive::LocalMachine, u"SOFTWARE\\AFPL Ghostscript", RegAccess::All) != kErrorSuccess) return;
  // Index 0 is read each time because deleting a subkey moves the next one to the front; the loop
  // ends once enumeration reports no subkey.
  std::u16string name;
  while (root.EnumSubKey(0, name) == kErrorSuccess) ASSERT_EQ(root.DeleteSubKey(name), kErrorSuccess);
  // The handle on the AFPL key is closed before SOFTWARE deletes that key.
  root.Close();
  RegistryKey software;
  ASSERT_EQ(software.Open(Hive::LocalMachine, u"SOFTWARE", RegAccess::All), kErrorSuccess);
  ASSERT_EQ(software.DeleteSubKey(u"AFPL Ghostscript"), kErrorSuccess);
}

class GhostscriptDetection : public ::testing::Test {
 protected:
  void TearDown() override {
    ::unsetenv("OSTREL_HIDE_GHOSTSCRIPT");
    RemoveAfplKey();
  }
  ScriptedDialogs dialogs;
  GhostscriptInstallation found;
};

TEST_F(GhostscriptDetection, FindsTheInstalledGhostscript) {
  // Relies on the Ghostscript installed on the test machine, with no AFPL key set up.
  ASSERT_TRUE(DetectGhostscript(dialogs, found));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(test::FileExists(N(found.dll))) << N(found.dll);
  EXPECT_NE(found.lib.find(u"Resource"), std::u16string::npos) << N(found.lib);
}

TEST_F(GhostscriptDetection, WithoutGhostscriptShowsTheFourLineMessageAndFails) {
  ::setenv("OSTREL_HIDE_GHOSTSCRIPT", "1", 1);
  found.dll = u"/kept";
  EXPECT_FALSE(DetectGhostscript(dialogs, found));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(N(dialogs.messages[0].text),
            "Ghostscript needs to be installed to convert NSF file(s) to PDF file(s).\r\n"
            " Download the Ghostscript from the following url :\r\n"
            " https://ghostscript.com/releases/gsdnld.html\r\n"
            " Start the conversion again after installing Ghostscript.");
  EXPECT_EQ(found.dll, u"/kept");
}

// Tools is no version, 8.0 names a missing file and 8.5 lacks GS_LIB, so 9.0 wins and 9.5 is never
// checked.
TEST_F(GhostscriptDetection, TakesTheFirstUsableVersionInKeyOrder) {
  const std::string dll = test::MakeTempFolder() + "/libgs.so";
  test::WriteFile(dll, "library");
  const std::u16string root = u"SOFTWARE\\AFPL Ghostscript";
  SetVersion(root, u"Tools", dll, "/skipped");       // not a version number
  SetVersion(root, u"8.0", dll + ".missing", "/a");  // library file missing
  SetVersion(root, u"8.5", dll, nullptr);            // no GS_LIB
  SetVersion(root, u"9.0", dll, "/r/Init;/r/Resource");
  SetVersion(root, u"9.5", "/other", "/other");
  ASSERT_TRUE(DetectGhostscript(dialogs, found));
  EXPECT_EQ(N(found.dll), dll);
  EXPECT_EQ(found.lib, u"/r/Init;/r/Resource");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(GhostscriptDetection, ALongVersionNameEndsTheSearchAndKeepsEarlierValues) {
  const std::string dll = test::MakeTempFolder() + "/libgs.so";
  test::WriteFile(dll, "library");
  const std::u16string root = u"SOFTWARE\\AFPL Ghostscript";
  // Assumes enumeration meets this name before 9.0; detection still succeeds with found unchanged.
  SetVersion(root, u"1234567890123456789.0", dll, "/long");  // 21 characters
  SetVersion(root, u"9.0", dll, "/short");
  found = {u"8.0", u"/earlier/libgs.so", u"/earlier"};
  ASSERT_TRUE(DetectGhostscript(dialogs, found));
  EXPECT_EQ(found.dll, u"/earlier/libgs.so");
  EXPECT_EQ(found.lib, u"/earlier");
}

}  // namespace
}  // namespace ostrel
