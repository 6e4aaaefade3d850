/*
 * Tests opening a note database through the LN* classes and reading its views, folders and
 * documents. Each test builds a database file with MakeDatabase, NsfWriter or raw SQLite,
 * sometimes alters its tables with SQL, and opens it with OpenDatabase or session_.GetDatabase. It
 * then checks the statuses and values from LNDatabase, LNViewFolder, LNVFEntry and LNDocument.
 * ids_ holds the note IDs MakeDatabase assigned, in the order the notes were passed, so tests name
 * notes by index. A view must be opened before its entries are read, and a document before its
 * items; the tests check the statuses returned when that order is broken or the database is
 * closed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "notes_fixture.h"
#include "platform/notesapi/schema.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// Builds a note whose only item is a text Subject, which is enough for the tests to tell notes
// apart by subject.
NsfNote Mail(const std::string& subject) {
  NsfNote n;
  n.items.push_back(TextItem("Subject", {subject}));
  return n;
}

class DatabaseTest : public NotesTest {
 protected:
  // Each view tuple is a name, a folder flag and note indexes in entry order, with notes 0 to 2
  // being "one", "two" and "three". For example, ($All) lists 2,1,0, so its entries read "three",
  // "two", "one". "Projects" lists nothing, which gives a folder with zero entries.
  std::string Mailbox() {
    return MakeDatabase({Mail("one"), Mail("two"), Mail("three")}, {{"($Inbox)", true, {0, 1}},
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
  // The expected counts follow the index lists in Mailbox: ($Inbox) 2, ($All) 3, Projects 0,
  // Projects\2009 1.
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
    // ($All) lists notes 2,1,0, so entry i must carry ids_[2 - i]; for example, entry 0 carries
    // the third note's ID.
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
  // With three entries the valid indexes are 0 to 2, so index 3 is out of range and not clamped.
  EXPECT_EQ(all.GetEntry(3, &entry), LNERR_INDEX_OUT_OF_RANGE);
  all.Close();
  // Closing the view makes its entries unavailable until it is opened again.
  EXPECT_EQ(all.GetEntry(0, &entry), LNERR_VIEW_NOT_OPEN);
  // Views, folders and documents stay readable after the database is closed.
  db.Close();
  // The view reopens and still counts 3 entries, while the closed database itself refuses to list
  // views.
  EXPECT_EQ(all.Open(0), LNNOERROR);
  EXPECT_EQ(all.GetEntryCount(), 3);
  EXPECT_EQ(db.GetViewFolders(&views), LNERR_DATABASE_NOT_OPEN);
}

TEST_F(DatabaseTest, FindsViewsByExactNameAndDocumentsByNoteId) {
  LNDatabase db = OpenDatabase(Mailbox());
  // Names match exactly: a change of case or a trailing separator finds nothing.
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
  // The assigned IDs increase across the notes, and ids_[2] + 4 lies above the third note's ID; no
  // note has that ID, so the lookup fails.
  EXPECT_EQ(db.GetDocument(ids_[2] + 4, &doc), LNERR_NOTE_NOT_FOUND);
  // With throwing switched on globally, the same failures raise LNException instead of returning
  // their status.
  LNSetThrowAllErrorsGlobal(TRUE);
  EXPECT_THROW(db.GetDocument(12345, &doc), LNException);
  EXPECT_THROW(db.GetViewFolder("Nope", &vf), LNException);
}

TEST_F(DatabaseTest, FolderNamesThatAreNotReadableTextAreRepairedAndFound) {
  const std::string path = MakeDatabase({Mail("one"), Mail("two")},
                                        {{"Bad1", true, {0}}, {"Bad2", true, {1}}, {"Good", true, {0, 1}}});
  // Invalid UTF-8 in a name stored as bytes, and a NUL inside a name.
  AlterTestDatabase(path,
                    "UPDATE views SET name = X'50726F6AFF' WHERE name = 'Bad1';"
                    "UPDATE views SET name = X'4100420043' WHERE name = 'Bad2'");
  LNDatabase db = OpenDatabase(path);
  LNViewFolderArray views;
  ASSERT_EQ(db.GetViewFolders(&views), LNNOERROR);
  ASSERT_EQ(views.GetCount(), 3);
  // The expected names carry the UTF-8 replacement character (bytes EF BF BD) where the stored
  // name was not readable text; "Good" was never altered.
  const struct {
    const char* name;
    LNBOOL repaired;
    LNINT entries;
  } expected[] = {{"Proj\xEF\xBF\xBD", TRUE, 1},
                  {"A\xEF\xBF\xBD"
                   "B\xEF\xBF\xBD"
                   "C",
                   TRUE, 1},
                  {"Good", FALSE, 2}};
  for (LNINT i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(views[i].GetName()), expected[i].name);
    EXPECT_EQ(views[i].IsNameRepaired(), expected[i].repaired);
    // The repaired name finds the folder again, with its entries.
    LNViewFolder found;
    // Looking up a folder by its repaired name must find the stored row, with the same number of
    // entries as before the repair.
    ASSERT_EQ(db.GetViewFolder(expected[i].name, &found), LNNOERROR);
    ASSERT_EQ(found.Open(0), LNNOERROR);
    EXPECT_EQ(found.GetEntryCount(), expected[i].entries);
  }
}

TEST_F(DatabaseTest, AnEntryWhoseNoteIdDoesNotFit32BitsIsNeverAnotherNote) {
  // Folder F lists notes 0,1,0,1 at positions 0 to 3, so positions 2 and 3 would point at real
  // notes if their altered IDs were read loosely.
  const std::string path = MakeDatabase({Mail("one"), Mail("two")}, {{"F", true, {0, 1, 0, 1}}});
  // 2^32 + the first note's ID would wrap around to that note; a text is no note ID at all.
  AlterTestDatabase(path,
                    "UPDATE view_entries SET note_id = note_id + 4294967296 WHERE position = 2;"
                    "UPDATE view_entries SET note_id = 'x' WHERE position = 3");
  LNDatabase db = OpenDatabase(path);
  LNViewFolder folder;
  ASSERT_EQ(db.GetViewFolder("F", &folder), LNNOERROR);
  ASSERT_EQ(folder.Open(0), LNNOERROR);
  ASSERT_EQ(folder.GetEntryCount(), 4);
  EXPECT_EQ(folder[0].GetNoteID(), ids_[0]);
  EXPECT_EQ(folder[1].GetNoteID(), ids_[1]);
  // Both altered entries report note ID 0 and refuse to give a document, instead of resolving to
  // note 0 or failing the whole folder.
  for (LNINT i : {2, 3}) {
    EXPECT_EQ(folder[i].GetNoteID(), 0u);
    LNDocument doc;
    EXPECT_EQ(folder[i].GetDocument(&doc), LNERR_ENTRY_CORRUPT);
  }
}

TEST_F(DatabaseTest, ADamagedPageOfAnEntryListGivesTheReadableEntriesAndAWarning) {
  std::vector<NsfNote> notes;
  std::vector<int> all;
  // With 3000 notes, the Big folder has enough entries that one damaged page of the table can hold
  // only part of them.
  for (int i = 0; i < 3000; ++i) {
    notes.push_back(Mail("m" + std::to_string(i)));
    all.push_back(i);
  }
  const std::string path = MakeDatabase(notes, {{"Big", true, all}, {"Small", true, {0}}});
  ASSERT_TRUE(DamageTablePage(path, "view_entries"));
  LNDatabase db = OpenDatabase(path);
  LNSetThrowAllErrorsGlobal(TRUE);  // a warning is never raised
  LNViewFolder big;
  ASSERT_EQ(db.GetViewFolder("Big", &big), LNNOERROR);
  // The entry count is asked before Open, and it must equal the count after the damaged Open.
  const LNINT unopened_count = big.GetEntryCount();
  // Damage comes back as a warning status, not an error, and with throwing on it still returns
  // rather than throws.
  ASSERT_EQ(big.Open(0), LNWARN_VIEW_DAMAGED);
  EXPECT_EQ(big.IsDamaged(), TRUE);
  const LNINT count = big.GetEntryCount();
  EXPECT_EQ(unopened_count, count);
  // Some entries are lost, but more than two thirds survive.
  EXPECT_GT(count, 2000);
  EXPECT_LT(count, 3000);
  // The entries before and after the damage, in order: one stretch is missing.
  EXPECT_EQ(big[0].GetNoteID(), ids_[0]);
  EXPECT_EQ(big[count - 1].GetNoteID(), ids_[2999]);
  int gaps = 0;
  // Neighbouring note IDs differ by kNoteIdStep when nothing is missing, so exactly one larger
  // jump shows that a single stretch was lost.
  for (LNINT i = 1; i < count; ++i) {
    ASSERT_GT(big[i].GetNoteID(), big[i - 1].GetNoteID());
    if (big[i].GetNoteID() != big[i - 1].GetNoteID() + lnapi::kNoteIdStep) ++gaps;
  }
  EXPECT_EQ(gaps, 1);
  LNViewFolder small;
  ASSERT_EQ(db.GetViewFolder("Small", &small), LNNOERROR);
  // Small lives in the same table but its entry is untouched, so it opens with no warning.
  EXPECT_EQ(small.Open(0), LNNOERROR);
  EXPECT_EQ(small.IsDamaged(), FALSE);
}

// Files that are not usable databases: each fails to open with its status, never crashes.
TEST_F(DatabaseTest, BadFilesFailToOpenWithAClearStatus) {
  // The damaged and truncated files are derived from a valid mailbox, so only the part being
  // tested differs.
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
  // Each byte from offset 4096 on gets a value derived from its offset, so the overwritten pages
  // do not repeat a single byte.
  for (std::size_t i = 4096; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5 ^ (i * 31));
  WriteFile(dir + "/damaged.nsf", damaged);
  // A SQLite database of some other program.
  sqlite3* other = nullptr;
  sqlite3_open((dir + "/other.nsf").c_str(), &other);
  sqlite3_exec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Our application id, but none of our tables.
  sqlite3_open((dir + "/tables.nsf").c_str(), &other);
  // This uses the same application_id and user_version 1 as the first-layout database tested
  // below, but lacks its tables, so it counts as corrupt rather than as not a database.
  sqlite3_exec(other, "PRAGMA application_id=1330533190; PRAGMA user_version=1; CREATE TABLE t(x);", nullptr,
               nullptr, nullptr);
  sqlite3_close(other);
  // A newer layout version.
  sqlite3_open((dir + "/newer.nsf").c_str(), &other);
  // The same application_id with user_version 9 is reported as a layout version this code does not
  // read.
  sqlite3_exec(other, "PRAGMA application_id=1330533190; PRAGMA user_version=9; CREATE TABLE t(x);", nullptr,
               nullptr, nullptr);
  sqlite3_close(other);
  // A directory and a FIFO carrying a .nsf name must fail with LNERR_NOT_A_DATABASE like any other
  // non-database file.
  std::filesystem::create_directory(dir + "/folder.nsf");
  ::mkfifo((dir + "/fifo.nsf").c_str(), 0600);

  const struct {
    const char* name;
    LNSTATUS status;
  } cases[] = {
      {"missing.nsf", LNERR_FILE_NOT_FOUND},  {"text.nsf", LNERR_NOT_A_DATABASE},
      {"real.nsf", LNERR_NOT_A_DATABASE},     {"empty.nsf", LNERR_NOT_A_DATABASE},
      {"other.nsf", LNERR_NOT_A_DATABASE},    {"folder.nsf", LNERR_NOT_A_DATABASE},
      {"fifo.nsf", LNERR_NOT_A_DATABASE},     {"truncated.nsf", LNERR_DATABASE_CORRUPT},
      {"tables.nsf", LNERR_DATABASE_CORRUPT}, {"newer.nsf", LNERR_DATABASE_VERSION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LNDatabase db;
    // GetDatabase succeeds for every path, even a missing one; the failure shows only at Open,
    // after which the database stays closed.
    ASSERT_EQ(session_.GetDatabase((dir + "/" + c.name).c_str(), &db), LNNOERROR);
    EXPECT_EQ(db.Open(), c.status);
    EXPECT_EQ(db.IsOpen(), FALSE);
  }
  // Damage inside the tables shows when they are read: a clear status, no crash.
  LNDatabase db;
  // The header of damaged.nsf is intact, so Open may succeed; in that case the first read of the
  // views must report corruption instead.
  session_.GetDatabase((dir + "/damaged.nsf").c_str(), &db);
  LNSTATUS st = db.Open();
  if (st == LNNOERROR) {
    LNViewFolderArray views;
    st = db.GetViewFolders(&views);
  }
  EXPECT_EQ(st, LNERR_DATABASE_CORRUPT);
}

// The replica ID and the UNIDs are what a moved or re-imported mailbox is recognised by: they are
// read back as written (in Notes' upper-case form), whether the note is open or not.
TEST_F(DatabaseTest, TheReplicaIdAndUnidsAreReadBackAsWritten) {
  const std::string path = MakeTempFolder("ids") + "/ids.nsf";
  NsfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(path, &error)) << error;
  // The replica ID is written in lower case and must read back in upper case.
  writer.SetReplicaId("85257d5a0053b0e2");
  NsfNote with = Mail("with");
  // The UNID is parsed from mixed case and reads back entirely upper case.
  with.unid = *LNUNID::Parse("0123456789abcdef0123456789ABCDEF");
  const LNNOTEID first = writer.AddNote(with);
  const LNNOTEID second = writer.AddNote(Mail("without"));
  ASSERT_TRUE(writer.Finish(&error)) << error;

  LNDatabase db = OpenDatabase(path);
  LNString replica;
  ASSERT_EQ(db.GetReplicaID(&replica), LNNOERROR);
  EXPECT_STREQ(replica, "85257D5A0053B0E2");
  LNDocument doc;
  LNUNID unid;
  ASSERT_EQ(db.GetDocument(first, &doc), LNNOERROR);
  // The first document is not opened before its UNID is read, while the second is, so both paths
  // are covered.
  ASSERT_EQ(doc.GetUniversalID(&unid), LNNOERROR);
  EXPECT_EQ(unid.Text(), "0123456789ABCDEF0123456789ABCDEF");
  ASSERT_EQ(db.GetDocument(second, &doc), LNNOERROR);
  ASSERT_EQ(doc.Open(0), LNNOERROR);
  ASSERT_EQ(doc.GetUniversalID(&unid), LNNOERROR);
  // The second note was written without a UNID, so it reads back as the null UNID.
  EXPECT_TRUE(unid.IsNull());
  db.Close();
  EXPECT_EQ(db.GetReplicaID(&replica), LNERR_DATABASE_NOT_OPEN);

  NsfWriter bad;
  ASSERT_TRUE(bad.Create(MakeTempFolder("ids") + "/bad.nsf", &error)) << error;
  // SetReplicaId accepts any text; the bad value is only refused at Finish, with an error that
  // quotes it.
  bad.SetReplicaId("not-a-replica-id");
  EXPECT_FALSE(bad.Finish(&error));
  EXPECT_EQ(error, "bad replica ID \"not-a-replica-id\"");
}

// A database of the first layout, before notes carried UNIDs: it opens and reads, without a
// replica ID or UNIDs.
TEST_F(DatabaseTest, ADatabaseOfTheFirstLayoutReadsWithoutIds) {
  const std::string path = MakeTempFolder("layout1") + "/old.nsf";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // In this layout the notes table holds only note_id and size, and there is no replica ID. The
  // item type 1281 is 0x501, the code that the items tests expect for text items. The value ends
  // with a NUL, which must not appear in the text that is read back.
  const char* sql =
      "PRAGMA application_id=1330533190; PRAGMA user_version=1;"
      "CREATE TABLE dbinfo(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "CREATE TABLE notes(note_id INTEGER PRIMARY KEY, size INTEGER NOT NULL);"
      "CREATE TABLE items(note_id INTEGER NOT NULL, seq INTEGER NOT NULL, name TEXT NOT NULL,"
      " type INTEGER NOT NULL, value BLOB NOT NULL, PRIMARY KEY(note_id, seq));"
      "CREATE TABLE attachments(note_id INTEGER NOT NULL, seq INTEGER NOT NULL,"
      " name TEXT NOT NULL, size INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(note_id, seq));"
      "CREATE TABLE views(view_id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, is_folder INTEGER NOT "
      "NULL);"
      "CREATE TABLE view_entries(view_id INTEGER NOT NULL, position INTEGER NOT NULL,"
      " note_id INTEGER NOT NULL, PRIMARY KEY(view_id, position)) WITHOUT ROWID;"
      "INSERT INTO dbinfo VALUES('title', 'Old');"
      "INSERT INTO notes VALUES(2298, 120);"
      "INSERT INTO items VALUES(2298, 0, 'Subject', 1281, CAST('kept' || char(0) AS BLOB));"
      "INSERT INTO views VALUES(1, '($Inbox)', 1);"
      "INSERT INTO view_entries VALUES(1, 0, 2298);";
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  LNDatabase old = OpenDatabase(path);
  // The string starts as "x", so the empty result shows that GetReplicaID clears it rather than
  // leaving it untouched.
  LNString replica("x");
  ASSERT_EQ(old.GetReplicaID(&replica), LNNOERROR);
  EXPECT_STREQ(replica, "");
  LNDocument doc;
  ASSERT_EQ(old.GetDocument(2298, &doc), LNNOERROR);
  // The UNID starts non-null, so IsNull shows that it was overwritten.
  LNUNID unid{1, 1};
  ASSERT_EQ(doc.GetUniversalID(&unid), LNNOERROR);
  EXPECT_TRUE(unid.IsNull());
  ASSERT_EQ(doc.Open(0), LNNOERROR);
  LNText subject;
  ASSERT_EQ(doc.GetItem("Subject", &subject), LNNOERROR);
  LNString text;
  subject.GetText(&text, ";");
  EXPECT_STREQ(text, "kept");
}

TEST_F(DatabaseTest, ADatabaseThatAdmitsNoOneFailsToOpen) {
  LNDatabase db;
  // The third argument to MakeDatabase makes the database admit no one, so only Open fails, not
  // GetDatabase.
  session_.GetDatabase(MakeDatabase({Mail("secret")}, {}, false).c_str(), &db);
  EXPECT_EQ(db.Open(), LNERR_NO_ACCESS);
  char buf[512];
  // The status also has a fixed message text, which is checked here through a 512-byte buffer.
  LNGetErrorMessageText(LNERR_NO_ACCESS, buf, sizeof buf);
  EXPECT_STREQ(buf, "You are not authorized to access that database");
}

TEST_F(DatabaseTest, NothingIsEverWrittenToASourceDatabase) {
  const std::string path = Mailbox();
  const std::string before = ReadFile(path);
  struct stat st {};
  ::stat(path.c_str(), &st);
  // The modification time is kept as well, so rewriting identical bytes would still be caught.
  const auto mtime = st.st_mtim;
  {
    LNDatabase db = OpenDatabase(path);
    LNViewFolderArray views;
    // Statuses are ignored here; the loop only touches every view, entry and document, the way a
    // full read would.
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
  // The database's folder must still hold the database file alone, so any journal or other file
  // left beside it raises the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "side files appeared";
  // A read-only file opens as well.
  ::chmod(path.c_str(), 0444);
  LNDatabase again = OpenDatabase(path);
  EXPECT_EQ(again.IsOpen(), TRUE);
}

}  // namespace
}  // namespace ostrel::test
