/*
 * Tests that the machine hive answers SOFTWARE\GPL Ghostscript from the Ghostscript installed on
 * the machine rather than from stored data. The version subkey is what gs --version prints, and
 * its GS_DLL and GS_LIB values name the library and resource folders found on disk. The answered
 * key is read-only, never written to the hive file, hidden when OSTREL_HIDE_GHOSTSCRIPT is 1, and
 * replaced by stored keys of the same name. A last test runs a separate helper under the dynamic
 * loader's trace to check that only lookups reaching these keys load libgs.
 */
#include <unistd.h>

#include "platform/os/text.h"
#include "platform/registry/registry.h"
#include "registry_fixture.h"

namespace ostrel {
namespace {

const std::u16string kGpl = u"SOFTWARE\\GPL Ghostscript";

// Lists subkey names by index until enumeration stops succeeding; a key that cannot be opened
// yields a one-name marker list, so the comparison fails showing why.
std::vector<std::u16string> SubKeys(Hive hive, std::u16string_view path) {
  RegistryKey key;
  std::vector<std::u16string> names;
  if (key.Open(hive, path) != kErrorSuccess) return {u"<cannot open>"};
  std::u16string name;
  for (std::uint32_t i = 0; key.EnumSubKey(i, name, 20) == kErrorSuccess; ++i) names.push_back(name);
  return names;
}

// Splits on every semicolon and keeps empty parts: "a;b" gives {"a", "b"} and "a;" gives {"a",
// ""}.
std::vector<std::string> SplitSemicolons(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t semi; (semi = text.find(';', start)) != std::string::npos; start = semi + 1)
    parts.push_back(text.substr(start, semi - start));
  parts.push_back(text.substr(start));
  return parts;
}

// What Ghostscript detection does: the version subkeys, then GS_DLL and GS_LIB with the
// buffer sizes of the converter.
TEST_F(RegistryTest, InstalledGhostscriptIsAnswered) {
  // tr drops the trailing newline so the text compares directly with the subkey name.
  const std::string gs_version = test::RunCapture("gs --version 2>/dev/null | tr -d '\\n'");
  ASSERT_FALSE(gs_version.empty()) << "Ghostscript is not installed on this machine";
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, u"SOFTWARE\\AFPL Ghostscript"), kErrorFileNotFound);
  // The path is given in lower case, so the lookup ignores case.
  EXPECT_EQ(SubKeys(Hive::LocalMachine, u"software\\gpl ghostscript"),
            std::vector<std::u16string>{W(gs_version)});

  RegistryKey version;
  ASSERT_EQ(version.Open(Hive::LocalMachine, kGpl + u"\\" + W(gs_version)), kErrorSuccess);
  std::u16string dll, lib;
  ASSERT_EQ(version.QueryString(u"GS_DLL", dll, 260), kErrorSuccess);
  ASSERT_EQ(version.QueryString(u"GS_LIB", lib, 780), kErrorSuccess);
  EXPECT_EQ(N(dll).substr(0, 1), "/");
  EXPECT_EQ(::access(N(dll).c_str(), R_OK), 0) << N(dll);
  EXPECT_NE(N(dll).find("libgs.so"), std::string::npos) << N(dll);
  const auto folders = SplitSemicolons(N(lib));
  ASSERT_GE(folders.size(), 2u) << N(lib);
  // "/Resource/Init" is 14 characters, so the last 14 characters of the first folder are compared.
  EXPECT_EQ(folders[0].substr(folders[0].size() - 14), "/Resource/Init") << N(lib);
  for (const auto& folder : folders) EXPECT_EQ(::access(folder.c_str(), X_OK), 0) << folder;
  EXPECT_TRUE(test::FileExists(folders[0] + "/gs_init.ps")) << folders[0];

  // Answered, not stored: read-only, and writing elsewhere does not copy it into the hive.
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, kGpl, RegAccess::Write), kErrorAccessDenied);
  EXPECT_EQ(RegistryKey().Create(Hive::LocalMachine, kGpl + u"\\" + W(gs_version)), kErrorAccessDenied);
  ASSERT_EQ(RegistryKey().Create(Hive::LocalMachine, u"SOFTWARE\\Other"), kErrorSuccess);
  // The stored key is listed first and the answered one after it.
  EXPECT_EQ(SubKeys(Hive::LocalMachine, u"SOFTWARE"),
            (std::vector<std::u16string>{u"Other", u"GPL Ghostscript"}));
  EXPECT_EQ(test::ReadFile(HklmFile()).find("Ghostscript"), std::string::npos);
  // Only the machine hive answers it.
  EXPECT_EQ(RegistryKey().Open(Hive::CurrentUser, kGpl), kErrorFileNotFound);
}

TEST_F(RegistryTest, HiddenGhostscriptDoesNotOpen) {
  ::setenv("OSTREL_HIDE_GHOSTSCRIPT", "1", 1);
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, kGpl), kErrorFileNotFound);
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, u"SOFTWARE\\AFPL Ghostscript"), kErrorFileNotFound);
  // With the installed key hidden and nothing stored, even SOFTWARE is not found.
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, u"SOFTWARE"), kErrorFileNotFound);
  ::setenv("OSTREL_HIDE_GHOSTSCRIPT", "0", 1);
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, kGpl), kErrorSuccess);
}

TEST_F(RegistryTest, StoredGhostscriptKeysWin) {
  RegistryKey stored;
  ASSERT_EQ(stored.Create(Hive::LocalMachine, kGpl + u"\\9.05"), kErrorSuccess);
  ASSERT_EQ(stored.SetString(u"GS_DLL", u"/opt/gs/libgs.so.9"), kErrorSuccess);
  ASSERT_EQ(stored.SetString(u"GS_LIB", u""), kErrorSuccess);
  ASSERT_EQ(RegistryKey().Create(Hive::LocalMachine, u"SOFTWARE\\AFPL Ghostscript\\8.54"), kErrorSuccess);
  ::setenv("OSTREL_HIDE_GHOSTSCRIPT", "1", 1);  // hides only the installed one
  // Runs twice: first hidden, then, after the unsetenv at the loop's end, not hidden; both times
  // the stored keys are the only ones listed.
  for (int hidden = 0; hidden < 2; ++hidden) {
    EXPECT_EQ(SubKeys(Hive::LocalMachine, kGpl), std::vector<std::u16string>{u"9.05"});
    EXPECT_EQ(SubKeys(Hive::LocalMachine, u"SOFTWARE\\AFPL Ghostscript"),
              std::vector<std::u16string>{u"8.54"});
    std::u16string dll;
    RegistryKey key;
    ASSERT_EQ(key.Open(Hive::LocalMachine, kGpl + u"\\9.05"), kErrorSuccess);
    EXPECT_EQ(key.QueryString(u"GS_DLL", dll, 260), kErrorSuccess);
    EXPECT_EQ(dll, u"/opt/gs/libgs.so.9");
    ::unsetenv("OSTREL_HIDE_GHOSTSCRIPT");
  }
  // Once the stored key is gone, the installed one is answered again.
  RegistryKey software;
  ASSERT_EQ(software.Open(Hive::LocalMachine, u"SOFTWARE", RegAccess::Write), kErrorSuccess);
  ASSERT_EQ(software.DeleteSubKey(u"GPL Ghostscript\\9.05"), kErrorSuccess);
  ASSERT_EQ(software.DeleteSubKey(u"GPL Ghostscript"), kErrorSuccess);
  // With the stored key deleted, one answered version appears and it is not the stored 9.05.
  const auto versions = SubKeys(Hive::LocalMachine, kGpl);
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_NE(versions[0], u"9.05");
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

// Finding the installed Ghostscript loads libgs; lookups that cannot reach its keys (the spooler's
// printer database, for one) must not pay for that in every process. The dynamic loader's own
// trace (LD_DEBUG=files) tells whether a fresh process loaded the library.
bool OpeningLoadsLibgs(const std::string& key) {
  int rc = -1;
  // Runs the registry helper through the shell with the loader trace on and stderr, where the
  // trace goes, merged into the captured text; the key is single-quoted because it contains a
  // space and backslashes.
  const std::string trace = ostrel::test::RunCapture(
      "LD_DEBUG=files " + std::string(REGISTRY_TEST_HELPER) + " --open-hklm '" + key + "' 2>&1", &rc);
  EXPECT_EQ(rc, 0) << key;
  return trace.find("libgs.so") != std::string::npos;
}

TEST(GhostscriptKeyCost, OnlyGhostscriptLookupsLoadTheLibrary) {
  RegistryKey key;
  // A stored key under SYSTEM, unrelated to Ghostscript, is the lookup that must not load the
  // library.
  ASSERT_EQ(key.Create(Hive::LocalMachine, u"SYSTEM\\Probe"), kErrorSuccess);
  EXPECT_FALSE(OpeningLoadsLibgs("SYSTEM\\Probe"));
  EXPECT_TRUE(OpeningLoadsLibgs("SOFTWARE\\GPL Ghostscript"));
}

}  // namespace
}  // namespace ostrel
