/*
 * Tests RegistryKey on the hive files of RegistryTest, where each test gets empty machine and user
 * folders, so HKLM and HKCU start with no file. Keys are created, opened, written and read through
 * Windows-style error codes, and then opened again through a fresh object to see what was stored.
 * Further tests cover names matched without case, enumeration limits, deleting values and keys,
 * and handle and access rules. They also cover a read-only or damaged hive file, and two helper
 * processes writing to the same hive at once.
 */
#include "platform/registry/registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/process.h"
#include "platform/os/text.h"
#include "registry_fixture.h"

namespace ostrel {
namespace {

using test::ReadFile;
using test::WriteFile;

// Gives the string value, "<missing key>" when Open fails, or "<missing value>" when the key opens
// but the value is absent or not a string, so a failing check shows which step went wrong.
std::u16string Query(Hive hive, std::u16string_view path, std::u16string_view name) {
  RegistryKey key;
  std::u16string value = u"<missing key>";
  if (key.Open(hive, path) == kErrorSuccess && key.QueryString(name, value) != kErrorSuccess)
    value = u"<missing value>";
  return value;
}

// Asks for index 0, 1, 2 and so on until EnumSubKey returns anything but success; any error ends
// the list without being reported.
std::vector<std::u16string> SubKeys(const RegistryKey& key) {
  std::vector<std::u16string> names;
  std::u16string name;
  std::uint32_t i = 0;
  while (key.EnumSubKey(i++, name) == kErrorSuccess) names.push_back(name);
  return names;
}

TEST_F(RegistryTest, CreateOpenSetQueryAndPersist) {
  RegistryKey key;
  // Open never creates: a missing key gives kErrorFileNotFound and leaves the object closed.
  EXPECT_EQ(key.Open(Hive::CurrentUser, u"Software\\App"), kErrorFileNotFound);
  EXPECT_FALSE(key.IsOpen());
  // Create also makes every missing key above it on the path, here Software and App.
  ASSERT_EQ(key.Create(Hive::CurrentUser, u"Software\\App\\Settings"), kErrorSuccess);
  EXPECT_EQ(key.SetString(u"Name", u"first"), kErrorSuccess);
  EXPECT_EQ(key.SetString(u"Name", u"second"), kErrorSuccess);
  EXPECT_EQ(key.SetNumber(u"Check", 1), kErrorSuccess);
  // The empty name stands for the key's default value.
  EXPECT_EQ(key.SetString(u"", u"default value"), kErrorSuccess);

  RegistryKey again;
  // Opened with other case, so path names are matched without regard to case.
  ASSERT_EQ(again.Open(Hive::CurrentUser, u"SOFTWARE\\app\\SETTINGS"), kErrorSuccess);
  std::u16string text;
  std::uint32_t number = 0;
  EXPECT_EQ(again.QueryString(u"NAME", text), kErrorSuccess);
  EXPECT_EQ(text, u"second");
  EXPECT_EQ(again.QueryNumber(u"check", number), kErrorSuccess);
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(again.QueryString(u"", text), kErrorSuccess);
  EXPECT_EQ(text, u"default value");
  // Wrong type or absent: not found.
  EXPECT_EQ(again.QueryString(u"Check", text), kErrorFileNotFound);
  EXPECT_EQ(again.QueryNumber(u"Name", number), kErrorFileNotFound);
  EXPECT_EQ(again.QueryString(u"Other", text), kErrorFileNotFound);
  // The parents exist; the user hive is its own file, HKLM untouched.
  EXPECT_EQ(RegistryKey().Open(Hive::CurrentUser, u"Software\\App"), kErrorSuccess);
  // An empty path opens the root of the hive.
  EXPECT_EQ(RegistryKey().Open(Hive::CurrentUser, u""), kErrorSuccess);
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, u"Software\\App"), kErrorFileNotFound);
  EXPECT_TRUE(test::FileExists(HkcuFile()));
  EXPECT_FALSE(test::FileExists(HklmFile()));
}

TEST_F(RegistryTest, NonAsciiNamesCompareWithoutCase) {
  RegistryKey key;
  ASSERT_EQ(key.Create(Hive::CurrentUser, u"Größe\\ÉTÉ"), kErrorSuccess);
  ASSERT_EQ(key.SetString(u"Ärger", u"x"), kErrorSuccess);
  EXPECT_EQ(Query(Hive::CurrentUser, u"GRÖSSE\\été", u"ärger"),
            u"<missing key>");  // ß has no simple upper case
  // With ö and ß written as in the stored names, the key and the value are found.
  EXPECT_EQ(Query(Hive::CurrentUser, u"GRößE\\été", u"äRGER"), u"x");
}

TEST_F(RegistryTest, EnumerationFollowsCreationOrderAndBufferRule) {
  RegistryKey parent;
  ASSERT_EQ(parent.Create(Hive::LocalMachine, u"SOFTWARE\\Versions"), kErrorSuccess);
  const std::u16string names[] = {u"9.54", u"Beta", u"10.00.0", u"1234567890123456789",
                                  u"12345678901234567890"};
  for (const auto& n : names)
    ASSERT_EQ(RegistryKey().Create(Hive::LocalMachine, u"SOFTWARE\\Versions\\" + n), kErrorSuccess);
  // The existing key is matched without case and no second entry is made, so indices 0 to 4 still
  // hold the five names created above.
  ASSERT_EQ(RegistryKey().Create(Hive::LocalMachine, u"software\\versions\\BETA"),
            kErrorSuccess);  // exists already

  std::u16string name;
  // Names come back in creation order, not sorted: 9.54 comes before 10.00.0.
  for (std::uint32_t i = 0; i < 4; ++i) {
    ASSERT_EQ(parent.EnumSubKey(i, name, 20), kErrorSuccess) << i;
    EXPECT_EQ(name, names[i]);
  }
  struct Case {
    std::uint32_t index;
    std::size_t max_chars;
    long expected;
  };
  const Case cases[] = {
      {3, 19, kErrorMoreData},  // 19 characters need 20
      {4, 20, kErrorMoreData},  // 20 characters need 21
      {4, 21, kErrorSuccess},
      {5, 256, kErrorNoMoreItems},
  };
  for (const auto& c : cases) {
    // Reset before each call, so the check below shows that any failing call leaves name as it
    // was; index 5 is one past the fifth subkey.
    name = u"unchanged";
    EXPECT_EQ(parent.EnumSubKey(c.index, name, c.max_chars), c.expected) << c.index << "/" << c.max_chars;
    EXPECT_EQ(name, c.expected == kErrorSuccess ? names[c.index] : u"unchanged");
  }
}

TEST_F(RegistryTest, QueryStringHonoursByteLimit) {
  RegistryKey key;
  ASSERT_EQ(key.Create(Hive::LocalMachine, u"K"), kErrorSuccess);
  ASSERT_EQ(key.SetString(u"Fits", std::u16string(129, u'a')), kErrorSuccess);  // 130 units, 260 bytes
  ASSERT_EQ(key.SetString(u"TooLong", std::u16string(130, u'a')), kErrorSuccess);
  std::u16string value = u"unchanged";
  // The byte limit counts the terminating zero: 130 characters need 131 units, 262 bytes, over
  // 260, so the call fails and value is not touched.
  EXPECT_EQ(key.QueryString(u"TooLong", value, 260), kErrorMoreData);
  EXPECT_EQ(value, u"unchanged");
  EXPECT_EQ(key.QueryString(u"Fits", value, 260), kErrorSuccess);
  EXPECT_EQ(value.size(), 129u);
}

TEST_F(RegistryTest, DeleteValuesAndKeys) {
  RegistryKey root;
  ASSERT_EQ(root.Create(Hive::CurrentUser, u"A"), kErrorSuccess);
  RegistryKey leaf;
  ASSERT_EQ(leaf.Create(Hive::CurrentUser, u"A\\B\\C"), kErrorSuccess);
  ASSERT_EQ(leaf.SetNumber(u"n", 5), kErrorSuccess);
  // Value names match without case, so N deletes n; the second delete then finds nothing.
  EXPECT_EQ(leaf.DeleteValue(u"N"), kErrorSuccess);
  EXPECT_EQ(leaf.DeleteValue(u"N"), kErrorFileNotFound);

  EXPECT_EQ(root.DeleteSubKey(u"B"), kErrorAccessDenied);  // has a subkey
  EXPECT_EQ(root.DeleteSubKey(u"X"), kErrorFileNotFound);
  // A path of several levels deletes only its last key, C, which has no subkeys.
  EXPECT_EQ(root.DeleteSubKey(u"b\\c"), kErrorSuccess);
  EXPECT_EQ(leaf.SetNumber(u"n", 1), kErrorKeyDeleted);  // the open key is gone
  EXPECT_EQ(RegistryKey().Open(Hive::CurrentUser, u"A\\B\\C"), kErrorFileNotFound);
  // With C gone, B has no subkey left and can be deleted, leaving A with no subkeys.
  EXPECT_EQ(root.DeleteSubKey(u"B"), kErrorSuccess);
  EXPECT_EQ(SubKeys(root), std::vector<std::u16string>{});
}

TEST_F(RegistryTest, HandleAndPathRules) {
  RegistryKey key;
  std::u16string s;
  // An object that was never opened gives kErrorInvalidHandle for every call.
  EXPECT_EQ(key.SetString(u"x", u"y"), kErrorInvalidHandle);
  EXPECT_EQ(key.QueryString(u"x", s), kErrorInvalidHandle);
  // Leading, trailing and doubled backslashes each give an empty name in the path.
  for (const char16_t* bad : {u"\\A", u"A\\", u"A\\\\B"})
    EXPECT_EQ(key.Create(Hive::CurrentUser, bad), kErrorInvalidParameter) << N(bad);
  // A single key name of 256 characters is refused.
  EXPECT_EQ(key.Create(Hive::CurrentUser, std::u16string(256, u'k')), kErrorInvalidParameter);

  ASSERT_EQ(key.Create(Hive::CurrentUser, u"A"), kErrorSuccess);
  RegistryKey reader;
  ASSERT_EQ(reader.Open(Hive::CurrentUser, u"A"), kErrorSuccess);
  // Open without an access argument gives read access only, so writing through it is denied.
  EXPECT_EQ(reader.SetString(u"x", u"y"), kErrorAccessDenied);
  RegistryKey writer;
  ASSERT_EQ(writer.Open(Hive::CurrentUser, u"A", RegAccess::Write), kErrorSuccess);
  EXPECT_EQ(writer.SetString(u"x", u"y"), kErrorSuccess);
  // Moving hands the open key and its write access to the new object; after Close it has no
  // handle.
  RegistryKey moved = std::move(writer);
  EXPECT_EQ(moved.SetString(u"x", u"z"), kErrorSuccess);
  moved.Close();
  EXPECT_EQ(moved.SetString(u"x", u"z"), kErrorInvalidHandle);
}

TEST_F(RegistryTest, AwkwardTextRoundTripsThroughTheFile) {
  const std::u16string value = u"C:\\dir\\\"q\"\r\nnext\t\xD800\U0001F600\u00e9=]";
  const std::u16string name = u"name \"with\" = and ]";
  RegistryKey key;
  // The key name holds brackets, quotes and a line end, which the hive file must store without
  // breaking its one-line-per-key form.
  ASSERT_EQ(key.Create(Hive::CurrentUser, u"K\\sub [x] \"y\"\n2"), kErrorSuccess);
  ASSERT_EQ(key.SetString(name, value), kErrorSuccess);
  // Query opens the key again with other case, so name and value must come back unchanged from the
  // hive.
  EXPECT_TRUE(Query(Hive::CurrentUser, u"k\\SUB [x] \"y\"\n2", name) == value);
}

TEST_F(RegistryTest, ReadOnlyHiveDeniesWriteAccess) {
  RegistryKey key;
  ASSERT_EQ(key.Create(Hive::LocalMachine, u"SYSTEM\\Ports"), kErrorSuccess);
  ASSERT_EQ(key.SetNumber(u"Delay", 300), kErrorSuccess);
  const std::string before = ReadFile(HklmFile());
  // No write permission bit at all marks the hive read-only for every user, root included
  // (root would pass a permission check on the file itself).
  ASSERT_EQ(::chmod(HklmFile().c_str(), 0444), 0);
  // The open key is refused too, and RegistryErrorText then names the hive file.
  EXPECT_EQ(key.SetNumber(u"Delay", 1), kErrorAccessDenied);
  EXPECT_NE(RegistryErrorText().find(HklmFile()), std::string::npos) << RegistryErrorText();
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, u"SYSTEM\\Ports", RegAccess::Write), kErrorAccessDenied);
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, u"SYSTEM\\Ports", RegAccess::All), kErrorAccessDenied);
  // Create is refused both for the key that exists and for a new one.
  EXPECT_EQ(RegistryKey().Create(Hive::LocalMachine, u"SYSTEM\\Ports"), kErrorAccessDenied);
  EXPECT_EQ(RegistryKey().Create(Hive::LocalMachine, u"SYSTEM\\New"), kErrorAccessDenied);
  RegistryKey reader;
  ASSERT_EQ(reader.Open(Hive::LocalMachine, u"SYSTEM\\Ports"), kErrorSuccess);
  std::uint32_t delay = 0;
  EXPECT_EQ(reader.QueryNumber(u"Delay", delay), kErrorSuccess);
  EXPECT_EQ(delay, 300u);
  // Nothing was written while the file had no write bits.
  EXPECT_EQ(ReadFile(HklmFile()), before);
  ASSERT_EQ(::chmod(HklmFile().c_str(), 0644), 0);
  // With the write bits back, the same open key writes again.
  EXPECT_EQ(key.SetNumber(u"Delay", 1), kErrorSuccess);
}

TEST_F(RegistryTest, DamagedHiveIsReportedAndKept) {
  ::mkdir((machine_ + "/registry").c_str(), 0755);
  const std::string damaged = "Ostrel registry hive 1\n[\"SOFTWARE\"]\n\"v\"=\"no end\n";
  WriteFile(HklmFile(), damaged);
  RegistryKey key;
  EXPECT_EQ(key.Open(Hive::LocalMachine, u"SOFTWARE"), kErrorBadDb);
  EXPECT_NE(RegistryErrorText().find(HklmFile()), std::string::npos) << RegistryErrorText();
  EXPECT_NE(RegistryErrorText().find("line 3"), std::string::npos) << RegistryErrorText();
  // Writes are refused as well, and the damaged file is left exactly as it was.
  EXPECT_EQ(key.Create(Hive::LocalMachine, u"SOFTWARE\\New"), kErrorBadDb);
  EXPECT_EQ(RegistryKey().Open(Hive::LocalMachine, u"SOFTWARE\\GPL Ghostscript"), kErrorBadDb);
  EXPECT_EQ(ReadFile(HklmFile()), damaged);
  // Ten bytes of binary garbage are refused too, even when opening the hive's root.
  WriteFile(HklmFile(), std::string("\0\xff\x01garbage", 10));
  EXPECT_EQ(key.Open(Hive::LocalMachine, u""), kErrorBadDb);
  // The other hive is unaffected.
  EXPECT_EQ(key.Create(Hive::CurrentUser, u"Software"), kErrorSuccess);
}

// Two helper processes each write count values, and a subkey for every tenth one, into the same
// user key at the same time.
TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  const int count = 150;
  auto first = Process::Start(REGISTRY_TEST_HELPER, {"first", std::to_string(count)});
  auto second = Process::Start(REGISTRY_TEST_HELPER, {"second", std::to_string(count)});
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->Wait(), 0);
  ASSERT_EQ(second->Wait(), 0);

  RegistryKey key;
  ASSERT_EQ(key.Open(Hive::CurrentUser, u"Software\\Concurrent"), kErrorSuccess);
  // Each of the 2 × 150 names must be present with the value "v" followed by its name, so neither
  // writer's changes were lost.
  for (const std::u16string prefix : {u"first", u"second"})
    for (int i = 0; i < count; ++i) {
      const std::u16string name = prefix + W(std::to_string(i));
      std::u16string value;
      ASSERT_EQ(key.QueryString(name, value), kErrorSuccess) << N(name);
      EXPECT_EQ(value, u"v" + name);
    }
  // Each writer makes a subkey for i = 0, 10, ... 140, 15 each: 30 together, the same as 2 * 150 /
  // 10.
  EXPECT_EQ(SubKeys(key).size(), 2u * count / 10);
  // Only the hive and its lock file remain: no temporary file left behind.
  EXPECT_EQ(test::RunCapture("ls " + user_ + "/ostrel"), "HKCU.reg\nHKCU.reg.lock\n");
}

}  // namespace
}  // namespace ostrel
