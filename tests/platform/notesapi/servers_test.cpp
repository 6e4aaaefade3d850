/*
 * Tests how a session maps server names from notes.ini to folders. The fixture writes one folder
 * of databases and other files for one server, an empty folder for a second and a missing path for
 * a third. The tests check the listed paths, which databases open, and the statuses for unknown
 * servers, unreachable folders and paths that climb out of a server's folder. An empty server name
 * means the local data directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "notes_fixture.h"
#include "platform/os/paths.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

class ServersTest : public NotesTest {
 protected:
  // Writes a database with one note at path (folders created as needed).
  void Place(const std::string& path, bool readable = true) {
    NsfNote n;
    n.items.push_back(TextItem("Subject", {"x"}));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // overwrite_existing lets a test Place the same path twice without the copy failing.
    std::filesystem::copy_file(MakeDatabase({n}, {}, readable), path,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void SetUp() override {
    NotesTest::SetUp();
    mail_ = MakeTempFolder("mail01");
    Place(mail_ + "/mail/jdoe.nsf");
    Place(mail_ + "/mail/alee.nsf");
    // The unreadable database is still listed by GetDatabases but fails to Open, so it shows up in
    // paths and not in opened below.
    Place(mail_ + "/mail/locked.nsf", false);
    Place(mail_ + "/names.nsf");
    WriteFile(mail_ + "/readme.txt", "not a database");
    // Neither file is a database: readme.txt is never listed, while fake.nsf is listed by name yet
    // does not open.
    WriteFile(mail_ + "/fake.nsf", "not a database either");
    empty_ = MakeTempFolder("empty");
    // Server3 names a folder that does not exist, which GetDatabases reports as not responding
    // rather than unknown.
    WriteIni("[Notes]\nDirectory=data\nServer1=Mail01/Acme\nServer1_Directory=" + mail_ +
             "\nServer2=Empty/Acme\nServer2_Directory=" + empty_ +
             "\nServer3=Gone/Acme\nServer3_Directory=/no/such/folder\n");
  }
  std::string mail_, empty_;
};

TEST_F(ServersTest, ListsTheServersOfNotesIniInOrder) {
  LNText servers;
  ASSERT_EQ(session_.GetServerNames(&servers), LNNOERROR);
  LNString all;
  servers.GetText(&all, ";");
  EXPECT_STREQ(all, "Mail01/Acme;Empty/Acme;Gone/Acme");
  // The second call sees the rewritten ini, which has no ServerN keys, and returns an empty list.
  WriteIni("[Notes]\nDirectory=data\n");
  ASSERT_EQ(session_.GetServerNames(&servers), LNNOERROR);
  EXPECT_EQ(servers.GetCount(), 0);
}

TEST_F(ServersTest, ListsTheDatabasesOfAServerAndOpensTheReadableOnes) {
  LNDatabaseArray dbs;
  // The server name matches regardless of case. Unlike the LNDBLIST_DATABASES call below, this
  // call with 5 also lists the mail subfolder.
  ASSERT_EQ(session_.GetDatabases(&dbs, "mail01/acme", "", 5), LNNOERROR);
  std::vector<std::string> paths, opened;
  for (LNINT i = 0; i < dbs.GetCount(); ++i) {
    LNDatabase db = dbs[i];
    paths.push_back(db.GetFilepath().GetBuf());
    if (db.Open() == LNNOERROR) {
      opened.push_back(db.GetFilename().GetBuf());
      db.Close();
    }
  }
  // Paths are relative to the server's folder and sorted by the whole path, so fake.nsf comes
  // before mail/ and names.nsf after it.
  EXPECT_EQ(paths, (std::vector<std::string>{"fake.nsf", "mail/alee.nsf", "mail/jdoe.nsf", "mail/locked.nsf",
                                             "names.nsf"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"alee.nsf", "jdoe.nsf", "names.nsf"}));
  // Without descending into subfolders only the top level is listed.
  ASSERT_EQ(session_.GetDatabases(&dbs, "Mail01/Acme", "", LNDBLIST_DATABASES), LNNOERROR);
  // Only fake.nsf and names.nsf lie at the top level.
  EXPECT_EQ(dbs.GetCount(), 2);
  // A database chosen from the list opens by its path on that server.
  LNDatabase jdoe;
  ASSERT_EQ(session_.GetDatabase("mail/jdoe.nsf", &jdoe, "Mail01/Acme"), LNNOERROR);
  EXPECT_EQ(jdoe.Open(), LNNOERROR);
  EXPECT_STREQ(jdoe.GetServer(), "Mail01/Acme");

  ASSERT_EQ(session_.GetDatabases(&dbs, "Empty/Acme", "", 5), LNNOERROR);
  EXPECT_EQ(dbs.GetCount(), 0);
}

TEST_F(ServersTest, UnknownAndUnreachableServersAndPathsOutsideFail) {
  LNDatabaseArray dbs;
  LNDatabase db;
  EXPECT_EQ(session_.GetDatabases(&dbs, "Nowhere/Acme", "", 5), LNERR_SERVER_UNKNOWN);
  EXPECT_EQ(session_.GetDatabase("mail/jdoe.nsf", &db, "Nowhere/Acme"), LNERR_SERVER_UNKNOWN);
  EXPECT_EQ(session_.GetDatabases(&dbs, "Gone/Acme", "", 5), LNERR_SERVER_NOT_RESPONDING);
  // A leading parent step, a path that climbs past the root after descending, and an absolute path
  // are all refused. The folder argument of GetDatabases gets the same check.
  EXPECT_EQ(session_.GetDatabase("../secret.nsf", &db, "Mail01/Acme"), LNERR_INVALID_PATH);
  EXPECT_EQ(session_.GetDatabase("mail/../../x.nsf", &db, "Mail01/Acme"), LNERR_INVALID_PATH);
  EXPECT_EQ(session_.GetDatabase("/etc/passwd", &db, "Mail01/Acme"), LNERR_INVALID_PATH);
  EXPECT_EQ(session_.GetDatabases(&dbs, "Mail01/Acme", "../..", 5), LNERR_INVALID_PATH);
  // From here on the same failure is raised as an LNException, which carries the status and its
  // message text.
  LNSetThrowAllErrorsGlobal(TRUE);
  try {
    session_.GetDatabases(&dbs, "Nowhere/Acme", "", 5);
    ADD_FAILURE() << "no exception";
  } catch (const LNException& e) {
    EXPECT_EQ(e.GetStatus(), LNERR_SERVER_UNKNOWN);
    EXPECT_STREQ(e.what(), "Unable to find path to server");
  }
}

TEST_F(ServersTest, AnEmptyServerIsTheLocalDataDirectory) {
  const std::string data = session_.GetDataDirectory().GetBuf();
  EXPECT_EQ(data, JoinPath(MachineRoot(), "notes/data"));
  Place(data + "/local.nsf");
  Place(data + "/archive/2009.nsf");
  LNDatabaseArray dbs;
  ASSERT_EQ(session_.GetDatabases(&dbs, "", "", 5), LNNOERROR);
  ASSERT_EQ(dbs.GetCount(), 2);
  // For the local directory the paths are full rather than relative, and archive/2009.nsf sorts
  // before local.nsf.
  EXPECT_EQ(std::string(dbs[0].GetFilepath()), data + "/archive/2009.nsf");
  LNDatabase db;
  // Leaving out the server resolves the name against the data directory.
  ASSERT_EQ(session_.GetDatabase("local.nsf", &db), LNNOERROR);
  EXPECT_EQ(std::string(db.GetFilepath()), data + "/local.nsf");
  EXPECT_EQ(db.Open(), LNNOERROR);
}

}  // namespace
}  // namespace ostrel::test
