// DXL exports as sources of ostrelconv, in this process: imported into a temporary mailbox
// that the command reads and removes. Conversions of exports through the real print chain are
// in tests/e2e/dxl_e2e_test.cpp.
#include "cli/cli_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "platform/os/paths.h"
#include "support/test_env.h"

namespace ostrel::cli {
namespace {

using Outcome = CliOutcome;
constexpr auto RunCli = RunCliQuietly;

std::string Data(const std::string& relative) {
  return std::string(OSTREL_SOURCE_DIR) + "/tests/platform/dxlimport/data/" + relative;
}

// The run folders left in the private runtime folder.
int RunFoldersLeft() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(RuntimeFolder()))
    n += e.path().filename().string().starts_with("run-");
  return n;
}

TEST(CliDxlSources, ExportsAreListedThroughTheirImportedMailbox) {
  const Outcome o = RunCli({"--list-folders", Data("mailbox")});
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.out, "($Inbox)\n($All)\n($Meetings)\n($ToDo)\nMy Contacts\nProjects\\2009\n");
  EXPECT_NE(o.err.find("Importing " + Data("mailbox") + "/Calendar.dxl (1 of 5)\n"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("Imported 6 documents from " + Data("mailbox") + ", 0 items marked damaged\n"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(RunFoldersLeft(), 0);
}

TEST(CliDxlSources, ExportsThatCannotBeImportedFailBeforeTheRun) {
  const std::string work = test::MakeTempFolder("cli-dxl");
  test::WriteFile(work + "/Inbox.dxl", "<database>\n<document>\n</database>");
  const Outcome o = RunCli({"--convert", work + "/Inbox.dxl", "--dest", work + "/out"});
  EXPECT_EQ(o.exit_code, 4);  // no source could be read
  EXPECT_EQ(o.err, "Importing " + work + "/Inbox.dxl (1 of 1)\nostrelconv: cannot import " + work +
                       "/Inbox.dxl: " + work + "/Inbox.dxl:3: not well-formed XML: mismatched tag\n");
  EXPECT_EQ(o.out, "");
  EXPECT_FALSE(std::filesystem::exists(work + "/out"));
  EXPECT_EQ(RunFoldersLeft(), 0);
}

// A source that cannot be read fails on its own, as a bad mailbox does: the others are converted.
TEST(CliDxlSources, AListRunGoesOnPastASourceThatCannotBeRead) {
  const std::string work = test::MakeTempFolder("cli-dxl");
  std::filesystem::create_directory(work + "/empty");
  ASSERT_EQ(::mkfifo((work + "/pipe.dxl").c_str(), 0600), 0);  // no writer: a plain open would block
  const Outcome o = RunCli({"--convert", work + "/empty", work + "/pipe.dxl", Data("mailbox"), "--dest",
                            work + "/out", "--engine", "direct", "--jobs", "1"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_NE(o.out.find("Fail to save : " + work + "/empty - " + work +
                       "/empty: the folder holds no DXL files (*.dxl, *.xml)\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("Fail to save : " + work + "/pipe.dxl - " + work +
                       "/pipe.dxl: not a regular file or a folder\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("Process Completed : " + Data("mailbox") + "\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("Items converted: 0\n"), std::string::npos) << o.out;
  EXPECT_EQ(RunFoldersLeft(), 0);
}

}  // namespace
}  // namespace ostrel::cli
