/*
 * Checks how JobSettings become the line list of the Ghostscript settings file, and how that file
 * is written and read back. JobSettingsLines puts the library path first, then fixed arguments,
 * paper, output file and search folders. Encryption lines follow only when asked for, then a fixed
 * tail. WriteJobSettings stores the lines with CR LF in a file of mode 0600. ReadJobSettings
 * returns the library path and at most eighteen non-empty arguments.
 */
#include "pdf/jobfile/job_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using Lines = std::vector<std::u16string>;

JobSettings Base() {
  JobSettings s;
  s.library_path = u"/usr/lib/libgs.so.10";
  s.library_dirs = u"/gs/Resource/Init;/gs/lib";
  s.pdf.paper_size = u"A4";
  return s;
}

// The eleven lines every job starts with. 'A4' appears as 'a4', and the ';'-separated folders of
// Base() are joined with ':' after -I.
Lines Head() {
  return {u"/usr/lib/libgs.so.10",
          u"PS2PDF",
          u"-dNOPAUSE",
          u"-dBATCH",
          u"-dSAFER",
          u"-sDEVICE=pdfwrite",
          u"-sPAPERSIZE=a4",
          u"-sOutputFile=/w/TempPdfFile",
          u"-I/gs/Resource/Init:/gs/lib",
          u"-r600",
          u"-dAutoRotatePages=/PageByPage"};
}

// Encryption lines go between the head and the three-line tail, so an empty middle gives 11 + 3 =
// 14 lines.
Lines With(Lines middle) {
  Lines all = Head();
  all.insert(all.end(), middle.begin(), middle.end());
  for (const char16_t* tail : {u"-dCompatibilityLevel=1.4", u"-dPDFSETTINGS=/prepress", u"-"})
    all.push_back(tail);
  return all;
}

TEST(JobSettingsLines, EncryptionOffLeavesNoTraceOfPasswordsOrCheckBoxes) {
  JobSettings s = Base();
  s.pdf.open_password = u"open";
  s.pdf.permission_password = u"perm";
  s.pdf.allow_print = false;
  const Lines lines = JobSettingsLines(s, "/w/TempPdfFile");
  EXPECT_EQ(lines, With({}));
  EXPECT_EQ(lines.size(), 14u);
}

TEST(JobSettingsLines, EncryptionCases) {
  struct Case {
    const char* name;
    std::u16string open, perm;
    Lines middle;
  } cases[] = {
      {"both passwords",
       u"op en",
       u"pe;rm",
       {u"-dPermissions=65532", u"-sOwnerPassword=pe;rm", u"-sUserPassword=op en", u"-dEncryptionR=3",
        u"-dKeyLength=128"}},
      {"permission only",
       u"",
       u"perm",
       {u"-dPermissions=65532", u"-sOwnerPassword=perm", u"-dEncryptionR=3", u"-dKeyLength=128"}},
      {"open only",
       u"open",
       u"",
       {u"-sOwnerPassword=open", u"-sUserPassword=open", u"-dEncryptionR=3", u"-dKeyLength=128"}},
      // Ghostscript refuses encryption without any password and then writes no PDF at all.
      {"both empty", u"", u"", {u"-sOwnerPassword="}},
  };
  // -dPermissions comes only with a permission password. The owner password is the permission
  // password, or else the open password. -sUserPassword comes only with an open password. With
  // both empty a lone empty -sOwnerPassword= is written and no key lines.
  for (const auto& c : cases) {
    JobSettings s = Base();
    s.pdf.encrypt = true;
    s.pdf.open_password = c.open;
    s.pdf.permission_password = c.perm;
    EXPECT_EQ(JobSettingsLines(s, "/w/TempPdfFile"), With(c.middle)) << c.name;
  }
}

TEST(JobSettingsLines, PermissionNumbers) {
  struct Case {
    bool print, modify, copy, annotate;
    int expected;
  } cases[] = {{true, true, true, true, 65532},  {false, true, true, true, 65528},
               {true, false, true, true, 65524}, {true, true, false, true, 65516},
               {true, true, true, false, 65500}, {false, false, false, false, 65472}};
  for (const auto& c : cases) {
    // Each refused right lowers 65532: print by 4, modify by 8, copy by 16 and annotate by 32. So
    // all four refused give 65532 - 60 = 65472.
    EXPECT_EQ(PermissionNumber(c.print, c.modify, c.copy, c.annotate), c.expected);
    JobSettings s = Base();
    s.pdf.encrypt = true;
    s.pdf.permission_password = u"p";
    s.pdf.allow_print = c.print;
    s.pdf.allow_modify = c.modify;
    s.pdf.allow_copy = c.copy;
    s.pdf.allow_annotate = c.annotate;
    EXPECT_EQ(JobSettingsLines(s, "/w/TempPdfFile")[11], u"-dPermissions=" + W(std::to_string(c.expected)));
  }
}

TEST(JobSettingsLines, EmptyValues) {
  JobSettings s;  // no Ghostscript found, no search folders, settings not applied
  const Lines lines = JobSettingsLines(s, "/w/50%/TempPdfFile");
  EXPECT_EQ(lines[0], u"");
  EXPECT_EQ(lines[6], u"-sPAPERSIZE=");
  // A '%' in the output path is doubled, so '/w/50%/' is written as '/w/50%%/'.
  EXPECT_EQ(lines[7], u"-sOutputFile=/w/50%%/TempPdfFile");
  EXPECT_EQ(lines[8], u"");
  // Empty entries between ';' are dropped, and no folder at all gives an empty line rather than a
  // bare -I.
  EXPECT_EQ(LibrarySearchLine(u";;"), u"");
  EXPECT_EQ(LibrarySearchLine(u"A;B;"), u"-IA:B");
  EXPECT_EQ(GhostscriptPaperName(u"letter"), u"letter");
}

TEST(JobSettingsFile, WrittenPrivateWithCrLfAndReadBackWithoutEmptyArguments) {
  const std::string dir = test::MakeTempFolder();
  const std::string path = dir + "/pdfwrite.txt";
  // The file already exists with mode 0644 and must end up 0600, so writing also replaces its
  // permissions.
  test::WriteFile(path, "old");
  ::chmod(path.c_str(), 0644);
  JobSettings s = Base();
  s.library_dirs.clear();
  s.pdf.encrypt = true;
  s.pdf.open_password = u"caf\u00e9 1";
  s.pdf.permission_password = u"p";
  // The password holds a non-ASCII letter and the output path a non-ASCII folder. The checks below
  // expect the password as one byte per character but the path as UTF-8.
  ASSERT_TRUE(WriteJobSettings(s, path, dir + "/d\u00e9j\u00e0/TempPdfFile"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string bytes = test::ReadFile(path);
  EXPECT_TRUE(bytes.starts_with("/usr/lib/libgs.so.10\r\nPS2PDF\r\n"));
  EXPECT_TRUE(bytes.ends_with("-\r\n"));
  EXPECT_NE(bytes.find("\r\n\r\n"), std::string::npos);  // the empty search line stays in the file
  EXPECT_NE(bytes.find("-sUserPassword=caf\xe9 1\r\n"), std::string::npos);

  JobArguments args;
  ASSERT_TRUE(ReadJobSettings(path, args));
  EXPECT_EQ(args.library_path, "/usr/lib/libgs.so.10");
  ASSERT_EQ(args.args.size(), 17u);  // 19 lines: library, 17 arguments and the empty line
  EXPECT_EQ(args.args.front(), "PS2PDF");
  EXPECT_EQ(args.args.back(), "-");
  for (const auto& a : args.args) EXPECT_FALSE(a.empty());
  EXPECT_EQ(args.args[11], "-sUserPassword=caf\xe9 1");                   // single-byte password
  EXPECT_EQ(args.OutputFile(), dir + "/d\xc3\xa9j\xc3\xa0/TempPdfFile");  // UTF-8 path
}

TEST(JobSettingsFile, RefusesCharactersTheFileCannotHold) {
  const std::string path = test::MakeTempFolder() + "/pdfwrite.txt";
  JobSettings s = Base();
  s.pdf.encrypt = true;
  // These characters cannot be written in the file's single-byte form, so the write fails with a
  // reason and creates no file.
  s.pdf.open_password = u"\u4e2d\u6587";
  std::string error;
  EXPECT_FALSE(WriteJobSettings(s, path, "/w/TempPdfFile", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(test::FileExists(path));
}

TEST(JobSettingsReader, KeepsAtMostEighteenArgumentsAndTakesLoneCrAsData) {
  std::string bytes = "lib\r\n";
  for (int i = 0; i < 25; ++i) bytes += "-a" + std::to_string(i) + "\r\n";
  // Twenty-five argument lines follow the library line, and only -a0 to -a17 are kept.
  JobArguments args = ParseJobSettings(bytes);
  ASSERT_EQ(args.args.size(), kMaxJobArguments);
  EXPECT_EQ(args.args.back(), "-a17");

  // A bare LF also ends a line, while a lone CR stays inside an argument. Empty lines are dropped,
  // and a last line without an end is kept.
  args = ParseJobSettings("lib\nPS2PDF\n-x\ry\n\n\nlast");
  EXPECT_EQ(args.args, (std::vector<std::string>{"PS2PDF", "-x\ry", "last"}));
  EXPECT_EQ(ParseJobSettings("").args.size(), 0u);
  EXPECT_FALSE(ReadJobSettings(test::TestRoot() + "/missing.txt", args));
}

TEST(JobSettingsFile, DefaultPathsAreInTheWorkFolder) {
  // Without paths the file goes to JobSettingsPath() in the otemp folder and names TempPdfPath()
  // as the output.
  ASSERT_TRUE(WriteJobSettings(Base()));
  JobArguments args;
  ASSERT_TRUE(ReadJobSettings(JobSettingsPath(), args));
  EXPECT_TRUE(JobSettingsPath().ends_with("/otemp/pdfwrite.txt"));
  EXPECT_EQ(args.OutputFile(), TempPdfPath());
}

}  // namespace
}  // namespace ostrel
