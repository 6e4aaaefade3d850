/*
 * Tests the engine's listing of configured servers and of the databases in a server's folder.
 * SetUp writes a fresh config naming three servers: Alpha, whose folder exists with a sub folder;
 * Empty, whose folder exists but holds nothing; and Gone, whose folder is never created. Tests add
 * databases under Alpha's folder with AddDatabase, then call ListServerNames or
 * ListServerDatabases. They check the output vectors, the return value (1 for success, 0 for
 * failure) and LastErrorText.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

using Names = std::vector<std::u16string>;

class ServerListTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Fresh server folders per test, so the tests also run together in one process.
    static int round = 0;
    // The first SetUp in a process gets suffix "1", the next "2", and so on, so alpha1, alpha2 and
    // empty1, empty2 never clash.
    const std::string suffix = std::to_string(++round);
    const std::string notes = JoinPath(MachineRoot(), "notes");
    alpha_ = JoinPath(notes, "alpha" + suffix);
    // create_directories also makes notes/alpha<n> itself, so Alpha's folder exists with a sub
    // folder for nested databases.
    std::filesystem::create_directories(JoinPath(alpha_, "sub"));
    std::filesystem::create_directories(JoinPath(notes, "empty" + suffix));
    // Server3's folder "gone" is never created, which the not-responding case below relies on;
    // Server2's folder exists but stays empty.
    WriteIni("Directory=data\nServer1=Alpha/Org\nServer1_Directory=alpha" + suffix +
             "\nServer2=Empty/Org\nServer2_Directory=empty" + suffix +
             "\nServer3=Gone/Org\nServer3_Directory=gone\n");
  }
  // Writes a one-note database at rel under Alpha's folder, with a ($Inbox) entry for note 0;
  // readable=false makes one the listing cannot open.
  void AddDatabase(const std::string& rel, bool readable = true) {
    NsfNote note;
    note.items.push_back(TextItem("Subject", {"x"}));
    MakeDatabase({note}, {{"($Inbox)", true, {0}}}, readable, JoinPath(alpha_, rel));
  }
  std::string alpha_;
};

TEST_F(ServerListTest, ListsTheKnownServersInOrder) {
  // names starts non-empty, so the expected result shows ListServerNames appends to the vector
  // rather than clearing it.
  Names names{u"kept"};
  ASSERT_EQ(engine_.ListServerNames(names), 1);
  EXPECT_EQ(names, (Names{u"kept", u"Alpha/Org", u"Empty/Org", u"Gone/Org"}));
}

TEST_F(ServerListTest, NoKnownServersIsAnEmptyList) {
  // Replaces SetUp's config with one that has no ServerN keys.
  WriteIni("Directory=data\n");
  Names names;
  EXPECT_EQ(engine_.ListServerNames(names), 1);
  EXPECT_TRUE(names.empty());
}

TEST_F(ServerListTest, ListsTheDatabasesThatOpenAndLeavesOutTheOthers) {
  AddDatabase("a.nsf");
  AddDatabase("locked.nsf", false);
  AddDatabase("sub/b.nsf");
  // A file with the .nsf extension that is not a database; it is left out just like the locked
  // one.
  WriteFile(JoinPath(alpha_, "junk.nsf"), "not a database");
  Names paths, names;
  ASSERT_EQ(engine_.ListServerDatabases(u"Alpha/Org", paths, names), 1);
  // paths keep the part below the server folder, with '/', while names hold only the file name.
  EXPECT_EQ(paths, (Names{u"a.nsf", u"sub/b.nsf"}));
  EXPECT_EQ(names, (Names{u"a.nsf", u"b.nsf"}));
}

TEST_F(ServerListTest, ADatabaseThatAdmitsNoOneIsSaidWhenItIsTheOnlyOne) {
  AddDatabase("locked.nsf", false);
  // A stale error text is set first. When the only database refuses access, the call still returns
  // 1 with nothing listed, but the text must then be the no-access message.
  engine_.SetErrorText(u"left by an earlier call");
  Names paths, names;
  ASSERT_EQ(engine_.ListServerDatabases(u"Alpha/Org", paths, names), 1);
  EXPECT_TRUE(paths.empty());
  EXPECT_EQ(engine_.LastErrorText(), NotesErrorText(LNERR_NO_ACCESS));
}

TEST_F(ServerListTest, AnEmptyServerNameListsTheLocalDatabases) {
  // An empty server name uses the Directory=data folder of the config, under MachineRoot's notes
  // folder.
  const std::string data = JoinPath(MachineRoot(), "notes/data");
  NsfNote note;
  note.items.push_back(TextItem("Subject", {"x"}));
  MakeDatabase({note}, {}, true, JoinPath(data, "local.nsf"));
  Names paths, names;
  ASSERT_EQ(engine_.ListServerDatabases(u"", paths, names), 1);
  EXPECT_EQ(names, (Names{u"local.nsf"}));
}

TEST_F(ServerListTest, FailuresOfTheDatabaseListing) {
  const struct {
    const char16_t* server;
    std::u16string text;
  } cases[] = {
      {u"Empty/Org", u"No file found in selected server"},
      {u"Nobody/Org", NotesErrorText(LNERR_SERVER_UNKNOWN)},
      {u"Gone/Org", NotesErrorText(LNERR_SERVER_NOT_RESPONDING)},
  };
  // Each failure returns 0, leaves paths empty and sets its own text: an empty folder, a server
  // not in the config, and a configured server whose folder is missing.
  for (const auto& c : cases) {
    Names paths, names;
    EXPECT_EQ(engine_.ListServerDatabases(c.server, paths, names), 0) << N(c.server);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(engine_.LastErrorText(), c.text) << N(c.server);
  }
}

TEST_F(ServerListTest, StopEndsTheDatabaseListingWithSuccess) {
  AddDatabase("a.nsf");
  AddDatabase("b.nsf");
  // A stop requested before the call ends the listing at once, yet it counts as success with
  // nothing listed; after ClearStop the same call finds both databases.
  engine_.RequestStop();
  Names paths, names;
  EXPECT_EQ(engine_.ListServerDatabases(u"Alpha/Org", paths, names), 1);
  EXPECT_TRUE(paths.empty());
  engine_.ClearStop();
  EXPECT_EQ(engine_.ListServerDatabases(u"Alpha/Org", paths, names), 1);
  EXPECT_EQ(paths, (Names{u"a.nsf", u"b.nsf"}));
}

}  // namespace
}  // namespace ostrel::test
