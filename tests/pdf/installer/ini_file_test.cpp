/*
 * Tests CIniFile: section and key names that compare without case, lines that are ignored,
 * repeated sections and keys merged on save, saving a read-only file, and the message shown when
 * the file is missing. ScriptedDialogs collects the messages so they can be checked.
 */
#include "pdf/installer/ini_file.h"

#include <gtest/gtest.h>

#include "platform/os/text.h"
#include "platform/os/user_dialogs.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

// Each call writes the bytes into a fresh temporary folder, so tests do not share files.
std::string Write(const std::string& bytes) {
  const std::string path = test::MakeTempFolder("ini") + "/cfg";
  test::WriteFile(path, bytes);
  return path;
}

TEST(CIniFile, NamesCompareWithoutCaseAndValuesKeepTheirBlanks) {
  ScriptedDialogs boxes;
  CIniFile ini(Write("[Vantor_PS_Printer]\r\nGsPath=/usr/lib/libgs.so.10\r\n  Key = value  \r\n"), &boxes);
  ASSERT_TRUE(ini.IsOpen());
  auto* section = ini.FindSection(u"  vantor_ps_printer ");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(ini.GetValue(section, u"GSPATH"), u"/usr/lib/libgs.so.10");
  // The line "  Key = value  " gives " value": the blank after '=' stays while the trailing blanks
  // are dropped.
  EXPECT_EQ(ini.GetValue(section, u"key"), u" value");
  EXPECT_EQ(ini.GetValue(section, u"absent"), u"");
  // A null section gives an empty value rather than failing.
  EXPECT_EQ(ini.GetValue(nullptr, u"GsPath"), u"");
  EXPECT_TRUE(boxes.messages.empty());
}

TEST(CIniFile, IgnoresLinesThatAreNotHeadersOrKeys) {
  CIniFile ini;
  // Only [A], [ B ] and [] become sections; the orphan key, the key without a name, plain text and
  // "[unclosed" are dropped, and a value may itself contain '='.
  ini.LoadText(u"orphan=before any section\n[A]\n=no name\njust text\n[unclosed\n\n[ B ]\nk=v=w\n[]\n");
  ASSERT_EQ(ini.Sections().size(), 3u);
  EXPECT_EQ(ini.Sections()[0]->Name(), u"A");
  EXPECT_TRUE(ini.Sections()[0]->Keys().empty());
  EXPECT_EQ(ini.Sections()[1]->Name(), u"B");
  EXPECT_EQ(ini.GetValue(ini.FindSection(u"b"), u"K"), u"v=w");
  EXPECT_EQ(ini.Sections()[2]->Name(), u"");
}

TEST(CIniFile, RepeatedSectionsAndKeysMergeAndSaveAsOne) {
  const std::string path = Write("[S]\r\na=1\r\n[T]\r\nx=9\r\n[s]\r\nb=2\r\nA=3\r\n");
  CIniFile ini;
  ASSERT_TRUE(ini.OpenReadWrite(path));
  ini.SetValue(ini.FindOrAddKey(ini.FindOrAddSection(u"New"), u"k"), u"caf\u00e9");
  ini.Save();
  // [S] and [s] merge under the first spelling, A=3 replaces a=1 under the first key's name, and é
  // is written as the single byte 0xE9 with CRLF line ends.
  EXPECT_EQ(test::ReadFile(path), "[S]\r\na=3\r\nb=2\r\n[T]\r\nx=9\r\n[New]\r\nk=caf\xe9\r\n");
  ini.Close();
  // Close drops all sections and leaves the object closed.
  EXPECT_TRUE(ini.Sections().empty());
  EXPECT_FALSE(ini.IsOpen());
}

TEST(CIniFile, SavingAFileOpenedForReadingChangesNothing) {
  const std::string bytes = "[S]\r\n  a = 1\r\n\r\n";
  const std::string path = Write(bytes);
  CIniFile ini(path, nullptr);
  ini.SetValue(ini.FindOrAddKey(ini.FindOrAddSection(u"S"), u"a"), u"2");
  // Save on a file opened only for reading leaves its bytes unchanged.
  ini.Save();
  EXPECT_EQ(test::ReadFile(path), bytes);
}

TEST(CIniFile, MissingFileShowsTheMessageAndCreateEmptiesTheFile) {
  ScriptedDialogs boxes;
  CIniFile ini(&boxes);
  EXPECT_FALSE(ini.OpenRead(test::TestRoot() + "/none/cfg"));
  EXPECT_FALSE(ini.OpenReadWrite(test::TestRoot() + "/none/cfg"));
  ASSERT_EQ(boxes.messages.size(), 2u);
  EXPECT_EQ(N(boxes.messages[0].text), "Missing configuration setting file please re-install the software.");
  EXPECT_EQ(boxes.messages[0].icon, MessageIcon::Error);
  // Create on a path whose folder does not exist throws FileError.
  EXPECT_THROW(ini.Create(test::TestRoot() + "/none/cfg"), FileError);

  const std::string path = Write("[Old]\r\nk=v\r\n");
  // Create on an existing file drops its contents, so saving then writes an empty file.
  ini.Create(path);
  EXPECT_TRUE(ini.Sections().empty());
  ini.Save();
  EXPECT_EQ(test::ReadFile(path), "");
}

}  // namespace
}  // namespace ostrel
