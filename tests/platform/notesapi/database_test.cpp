#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "notes_fixture.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

NsfNote Mail(const std::string& subject) {
  NsfNote n;
  n.items.push_back(TextItem("Subject", {subject}));
  return n;
}

class DatabaseTest : public NotesTest {
 protected:
  std::string Mailbox() {
    return MakeDatabase({Mail("one"), Mail("two"), Mail("three")},
                        {{"($Inbox)", true, {0, 1}},
                         {"($All)", false, {2, 1, 0}},
                         {"Projects", true, {}},
                         {"Projects\\2009", true, {2}}});
  }
};

TEST_F(DatabaseTest, ListsViewsAndFoldersInStoredOrderWithTheirEntries) {
  const std::string path = Mailbox();
  LNDatabase db = OpenDatabase(path);
  EXPECT_STREQ(db.GetFilename(), "test.nsf");
  EXPECT_EQ(std::string(db.GetFilepath()), path);
  LNViewFolderArray views;
  ASSERT_EQ(db.GetViewFolders(&views, TRUE), LNNOERROR);
  ASSERT_EQ(views.GetCount(), 4);
  const char* names[] = {"($Inbox)", "($All)", "Projects", "Projects\\2009"};
  const LNBOOL folders[] = {TRUE, FALSE, TRUE, TRUE};
  const LNINT counts[] = {2, 3, 0, 1};
  for (LNINT i = 0; i < 4; ++i) {
    LNViewFolder vf = views[i];
    EXPECT_STREQ(vf.GetName(), names[i]);
    EXPECT_EQ(vf.IsFolder(), folders[i]);
    ASSERT_EQ(vf.Open(0), LNNOERROR);
    EXPECT_EQ(vf.GetEntryCount(), counts[i]);
    EXPECT_EQ(vf.Close(), LNNOERROR);
  }
  LNViewFolder all;
  ASSERT_EQ(db.GetViewFolder("($All)", &all), LNNOERROR);
  ASSERT_EQ(all.Open(0), LNNOERROR);
  const char* subjects[] = {"three", "two", "one"};
  for (LNINT i = 0; i < all.GetEntryCount(); ++i) {
    LNVFEntry entry = all[i];
    EXPECT_EQ(entry.GetNoteID(), ids_[static_cast<std::size_t>(2 - i)]);
    LNDocument doc;
    ASSERT_EQ(entry.GetDocument(&doc), LNNOERROR);
    ASSERT_EQ(doc.Open(0), LNNOERROR);
    LNText subject;
    ASSERT_EQ(doc.GetItem("Subject", &subject), LNNOERROR);
    LNString text;
    subject.GetText(&text, ";");
    EXPECT_STREQ(text, subjects[i]);
    doc.Close();
  }
  LNVFEntry entry;
  EXPECT_EQ(all.GetEntry(3, &entry), LNERR_INDEX_OUT_OF_RANGE);
  all.Close();
  EXPECT_EQ(all.GetEntry(0, &entry), LNERR_VIEW_NOT_OPEN);
  // Views, folders and documents stay readable after the database is closed.
  db.Close();
  EXPECT_EQ(all.Open(0), LNNOERROR);
  EXPECT_EQ(all.GetEntryCount(), 3);
  EXPECT_EQ(db.GetViewFolders(&views), LNERR_DATABASE_NOT_OPEN);
}

TEST_F(DatabaseTest, FindsViewsByExactNameAndDocumentsByNoteId) {
  LNDatabase db = OpenDatabase(Mailbox());
  EXPECT_EQ(db.ViewFolderExists("Projects\\2009"), TRUE);
  EXPECT_EQ(db.ViewFolderExists("projects\\2009"), FALSE);
  EXPECT_EQ(db.ViewFolderExists("Projects\\"), FALSE);
  LNViewFolder vf;
  EXPECT_EQ(db.GetViewFolder("Nope", &vf), LNERR_VIEW_NOT_FOUND);
  LNDocument doc;
  ASSERT_EQ(db.GetDocument(ids_[1], &doc), LNNOERROR);
  EXPECT_EQ(doc.GetNoteID(), ids_[1]);
  EXPECT_EQ(doc.HasItem("Subject"), FALSE);  // not open yet
  ASSERT_EQ(doc.Open(0), LNNOERROR);
  EXPECT_EQ(doc.HasItem("Subject"), TRUE);
  EXPECT_EQ(db.GetDocument(ids_[2] + 4, &doc), LNERR_NOTE_NOT_FOUND);
  LNSetThrowAllErrorsGlobal(TRUE);
  EXPECT_THROW(db.GetDocument(12345, &doc), LNException);
  EXPECT_THROW(db.GetViewFolder("Nope", &vf), LNException);
}

// Files that are not usable databases: each fails to open with its status, never crashes.
TEST_F(DatabaseTest, BadFilesFailToOpenWithAClearStatus) {
  const std::string dir = MakeTempFolder("bad");
  const std::string good = Mailbox();
  const std::string bytes = ReadFile(good);

  WriteFile(dir + "/text.nsf", "This is a plain text file, not a database.\n");
  // The start of a real Notes database: the NSF file header begins 0x1A 0x00.
  std::string nsf(4096, '\0');
  nsf[0] = 0x1A;
  nsf[2] = 0x2E;
  WriteFile(dir + "/real.nsf", nsf);
  WriteFile(dir + "/empty.nsf", "");
  WriteFile(dir + "/truncated.nsf", bytes.substr(0, bytes.size() / 2));
  // Overwrite every page after the first: the header is fine, the tables are garbage.
  std::string damaged = bytes;
  for (std::size_t i = 4096; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5 ^ (i * 31));
  WriteFile(dir + "/damaged.nsf", damaged);
  // A SQLite database of some other program.
  sqlite3* other = nullptr;
  sqlite3_open((dir + "/other.nsf").c_str(), &other);
  sqlite3_exec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Our application id, but none of our tables.
  sqlite3_open((dir + "/tables.nsf").c_str(), &other);
  sqlite3_exec(other, "PRAGMA application_id=1330533190; PRAGMA user_version=1; CREATE TABLE t(x);",
               nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // A newer layout version.
  sqlite3_open((dir + "/newer.nsf").c_str(), &other);
  sqlite3_exec(other, "PRAGMA application_id=1330533190; PRAGMA user_version=9; CREATE TABLE t(x);",
               nullptr, nullptr, nullptr);
  sqlite3_close(other);
  std::filesystem::create_directory(dir + "/folder.nsf");
  ::mkfifo((dir + "/fifo.nsf").c_str(), 0600);

  const struct {
    const char* name;
    LNSTATUS status;
  } cases[] = {
      {"missing.nsf", LNERR_FILE_NOT_FOUND},   {"text.nsf", LNERR_NOT_A_DATABASE},
      {"real.nsf", LNERR_NOT_A_DATABASE},      {"empty.nsf", LNERR_NOT_A_DATABASE},
      {"other.nsf", LNERR_NOT_A_DATABASE},     {"folder.nsf", LNERR_NOT_A_DATABASE},
      {"fifo.nsf", LNERR_NOT_A_DATABASE},
      {"truncated.nsf", LNERR_DATABASE_CORRUPT}, {"tables.nsf", LNERR_DATABASE_CORRUPT},
      {"newer.nsf", LNERR_DATABASE_VERSION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LNDatabase db;
    ASSERT_EQ(session_.GetDatabase((dir + "/" + c.name).c_str(), &db), LNNOERROR);
    EXPECT_EQ(db.Open(), c.status);
    EXPECT_EQ(db.IsOpen(), FALSE);
  }
  // Damage inside the tables shows when they are read: a clear status, no crash.
  LNDatabase db;
  session_.GetDatabase((dir + "/damaged.nsf").c_str(), &db);
  LNSTATUS st = db.Open();
  if (st == LNNOERROR) {
    LNViewFolderArray views;
    st = db.GetViewFolders(&views);
  }
  EXPECT_EQ(st, LNERR_DATABASE_CORRUPT);
}

TEST_F(DatabaseTest, ADatabaseThatAdmitsNoOneFailsToOpen) {
  LNDatabase db;
  session_.GetDatabase(MakeDatabase({Mail("secret")}, {}, false).c_str(), &db);
  EXPECT_EQ(db.Open(), LNERR_NO_ACCESS);
  char buf[512];
  LNGetErrorMessageText(LNERR_NO_ACCESS, buf, sizeof buf);
  EXPECT_STREQ(buf, "You are not authorized to access that database");
}

TEST_F(DatabaseTest, NothingIsEverWrittenToASourceDatabase) {
  const std::string path = Mailbox();
  const std::string before = ReadFile(path);
  struct stat st {};
  ::stat(path.c_str(), &st);
  const auto mtime = st.st_mtim;
  {
    LNDatabase db = OpenDatabase(path);
    LNViewFolderArray views;
    db.GetViewFolders(&views);
    for (LNINT i = 0; i < views.GetCount(); ++i) {
      LNViewFolder vf = views[i];
      vf.Open(0);
      for (LNINT e = 0; e < vf.GetEntryCount(); ++e) {
        LNDocument doc;
        vf[e].GetDocument(&doc);
        doc.Open(0);
        doc.RefreshObjectFromNoteHandle();
        doc.Close();
      }
    }
    db.Close();
  }
  EXPECT_EQ(ReadFile(path), before);
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mtim.tv_sec, mtime.tv_sec);
  EXPECT_EQ(st.st_mtim.tv_nsec, mtime.tv_nsec);
  const auto folder = std::filesystem::path(path).parent_path();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "side files appeared";
  // A read-only file opens as well.
  ::chmod(path.c_str(), 0444);
  LNDatabase again = OpenDatabase(path);
  EXPECT_EQ(again.IsOpen(), TRUE);
}

}  // namespace
}  // namespace ostrel::test
