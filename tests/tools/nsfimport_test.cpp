// nsfimport's command line, run in process: arguments, messages, summary and exit status.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "import_command.h"
#include "platform/os/exit_status.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

struct CommandRun {
  int code;
  std::string out, err;
};

CommandRun Nsfimport(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = nsfimport::RunImportCommand(args, out, err);
  return {code, out.str(), err.str()};
}

std::string Data(const std::string& relative) {
  return std::string(OSTREL_SOURCE_DIR) + "/tests/platform/dxlimport/data/" + relative;
}

// The views and folders of a mailbox in order.
std::vector<std::string> ViewNames(const std::string& path) {
  sqlite3* db = nullptr;
  std::vector<std::string> names;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM views ORDER BY view_id", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return names;
}

TEST(Nsfimport, UsageErrorsExitWithTwo) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "nsfimport: no OUT.nsf given\n"},
      {{"out.nsf"}, "nsfimport: no SOURCE given\n"},
      {{"out.nsf", "--bogus", "a.dxl"}, "nsfimport: unknown option \"--bogus\"\n"},
      {{"out.nsf", "a.dxl", "--folder", "X"}, "nsfimport: --folder X names no SOURCE\n"},
      {{"out.nsf", "--folder", "X", "--folder", "Y", "a.dxl"}, "nsfimport: --folder X names no SOURCE\n"},
      {{"out.nsf", "a.dxl", "--title"}, "nsfimport: --title needs a value\n"},
  };
  for (const auto& [args, message] : cases) {
    const CommandRun r = Nsfimport(args);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_EQ(r.err.substr(0, message.size()), message);
    EXPECT_NE(r.err.find("usage: nsfimport OUT.nsf"), std::string::npos);
  }
  const CommandRun help = Nsfimport({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("usage: nsfimport OUT.nsf", 0), 0u);
  EXPECT_TRUE(help.out.ends_with("  4    no source could be read\n  130  stopped by Ctrl-C\n")) << help.out;
  const CommandRun version = Nsfimport({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "nsfimport (Ostrel) " OSTREL_VERSION "\n");
}

// A stop (Ctrl-C) leaves no mailbox behind and exits as a stopped program does.
TEST(Nsfimport, AStoppedImportWritesNothingAndExitsWith130) {
  const std::string out = MakeTempFolder("cmd") + "/out.nsf";
  std::ostringstream so, se;
  const std::atomic<bool> stop{true};
  EXPECT_EQ(nsfimport::RunImportCommand({out, Data("mailbox")}, so, se, &stop), 130);
  EXPECT_FALSE(FileExists(out));
}

TEST(Nsfimport, ImportsAndSumsUp) {
  const std::string out = MakeTempFolder("cmd") + "/jdoe.nsf";
  const CommandRun r = Nsfimport({out, Data("mailbox")});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(r.out,
            "Imported 6 documents from 5 files into " + out +
                ": 7 views and folders, 1 document met again and listed there too, 0 items marked damaged\n");
  EXPECT_NE(r.err.find("Reading " + Data("mailbox") + "/Calendar.dxl (1 of 5)\n"), std::string::npos)
      << r.err;
}

TEST(Nsfimport, FolderAppliesToTheNextSourceOnly) {
  const std::string out = MakeTempFolder("cmd") + "/out.nsf";
  const CommandRun r = Nsfimport({out, "--title", "Archive", "--folder", "Old\\2008",
                                  Data("mailbox/Inbox.dxl"), Data("mailbox/To Do.dxl")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ViewNames(out), (std::vector<std::string>{"($All)", "($ToDo)", "Old\\2008"}));
}

TEST(Nsfimport, DamagedItemsAreNamedAndExitWithOne) {
  const std::string out = MakeTempFolder("cmd") + "/out.nsf";
  const CommandRun r = Nsfimport({out, Data("damaged")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(
      r.err.find("nsfimport: damaged item: " + Data("damaged") +
                 "/Inbox.dxl:10: document \"Damaged but readable\": Body: a paragraph inside a paragraph\n"),
      std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("5 items marked damaged"), std::string::npos);
}

TEST(Nsfimport, FailuresExitWithTheirStatusAndShowNamesEscaped) {
  const std::string dir = MakeTempFolder("cmd");
  const CommandRun r = Nsfimport({dir + "/out.nsf", dir + "/evil\x1b[2J.dxl"});
  EXPECT_EQ(r.code, kExitNoSource);
  EXPECT_EQ(r.err, "nsfimport: " + dir + "/evil\\x1b[2J.dxl: no such file or folder\n");
  WriteFile(dir + "/Inbox.dxl", "<database>\n<document>\n</database>");
  const CommandRun bad = Nsfimport({dir + "/out.nsf", dir + "/Inbox.dxl"});
  EXPECT_EQ(bad.code, kExitNotWhole);
  EXPECT_EQ(bad.err,
            "Reading " + dir + "/Inbox.dxl (1 of 1)\nnsfimport: " + dir +
                "/Inbox.dxl:3: not well-formed XML: mismatched tag\nnsfimport: nothing was imported; " + dir +
                "/out.nsf was not written\n");
  EXPECT_FALSE(FileExists(dir + "/out.nsf"));
}

}  // namespace
}  // namespace ostrel::test
