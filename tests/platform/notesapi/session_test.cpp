/*
 * Tests the session lifecycle. Initialize either builds or rejects an installation under the
 * folder named by OSTREL_SYSROOT. Calls need an initialized session and, on other threads,
 * InitThread. Error texts are cut to the caller's buffer, and a global switch turns failing
 * statuses into LNException. SysrootOverride changes the variable for one scope, so MachineRoot()
 * points into a temporary folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <thread>

#include "notes_fixture.h"
#include "platform/os/paths.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// Points OSTREL_SYSROOT elsewhere for one test.
class SysrootOverride {
 public:
  // The previous value is saved before it is overwritten, so the destructor can put it back when
  // the test's scope ends.
  explicit SysrootOverride(const std::string& dir) : old_(::getenv("OSTREL_SYSROOT")) {
    ::setenv("OSTREL_SYSROOT", dir.c_str(), 1);
  }
  ~SysrootOverride() { ::setenv("OSTREL_SYSROOT", old_.c_str(), 1); }

 private:
  std::string old_;
};

TEST(NotesSession, InitializeCreatesAFreshInstallation) {
  // The machine folder does not exist yet, and Initialize must create notes/notes.ini and
  // notes/data below it.
  SysrootOverride sysroot(MakeTempFolder("fresh") + "/machine");
  LNNotesSession session;
  ASSERT_EQ(session.Initialize(), LNNOERROR);
  EXPECT_TRUE(FileExists(JoinPath(MachineRoot(), "notes/notes.ini")));
  EXPECT_EQ(std::string(session.GetDataDirectory()), JoinPath(MachineRoot(), "notes/data"));
  EXPECT_TRUE(FileExists(JoinPath(MachineRoot(), "notes/data")));
  session.Term(0);
}

TEST(NotesSession, InitializeFailsWithoutAUsableInstallation) {
  const std::string base = MakeTempFolder("broken");
  // S is a plain file: nothing can be created below it.
  WriteFile(base + "/file", "x");
  {
    SysrootOverride sysroot(base + "/file");
    LNNotesSession session;
    EXPECT_EQ(session.Initialize(), LNERR_NO_INSTALLATION);
    // With the switch on, the same failure is raised with a fixed message. The switch is turned
    // off again so the second case below gets a returned status.
    LNSetThrowAllErrorsGlobal(TRUE);
    try {
      session.Initialize();
      ADD_FAILURE() << "no exception";
    } catch (const LNException& e) {
      EXPECT_EQ(e.GetStatus(), LNERR_NO_INSTALLATION);
      EXPECT_STREQ(e.what(), "Unable to locate the Notes data directory or its notes.ini");
    }
    LNSetThrowAllErrorsGlobal(FALSE);
  }
  // The installation folder exists but its data directory is a file.
  MakeFolders(base + "/s2/notes");
  WriteFile(base + "/s2/notes/notes.ini", "Directory=data\n");
  WriteFile(base + "/s2/notes/data", "not a folder");
  SysrootOverride sysroot(base + "/s2");
  LNNotesSession session;
  EXPECT_EQ(session.Initialize(), LNERR_NO_INSTALLATION);
}

TEST(NotesSession, CallsNeedASessionAndAnAdmittedThread) {
  LNNotesSession session;
  LNDatabase db;
  // Term before any Initialize leaves the session uninitialized, so both the lookup and InitThread
  // fail.
  session.Term(0);
  EXPECT_EQ(session.GetDatabase("x.nsf", &db), LNERR_NOT_INITIALIZED);
  EXPECT_EQ(session.InitThread(), LNERR_NOT_INITIALIZED);
  ASSERT_EQ(session.Initialize(), LNNOERROR);
  EXPECT_EQ(session.GetDatabase("x.nsf", &db), LNNOERROR);

  LNSTATUS without = 0, with = 0, after = 0;
  // A thread with its own session object still needs InitThread before calls succeed, and
  // TermThread takes that away again. The main thread's Initialize is not enough.
  std::thread worker([&] {
    LNNotesSession own;
    LNDatabase d;
    without = own.GetDatabase("x.nsf", &d);
    own.InitThread();
    with = own.GetDatabase("x.nsf", &d);
    own.TermThread();
    after = own.GetDatabase("x.nsf", &d);
  });
  worker.join();
  EXPECT_EQ(without, LNERR_THREAD_NOT_INITIALIZED);
  EXPECT_EQ(with, LNNOERROR);
  EXPECT_EQ(after, LNERR_THREAD_NOT_INITIALIZED);
  session.Term(0);
}

TEST(NotesErrors, MessageTextsAreNotesLikeAndCutToTheBuffer) {
  char buf[512];
  LNINT len = -1;
  // Both the return value and len are the text length without the NUL: 19 characters.
  EXPECT_EQ(LNGetErrorMessageText(LNERR_FILE_NOT_FOUND, buf, sizeof buf, &len), 19);
  EXPECT_STREQ(buf, "File does not exist");
  EXPECT_EQ(len, 19);
  LNGetErrorMessageText(LNERR_SERVER_UNKNOWN, buf, sizeof buf);
  EXPECT_STREQ(buf, "Unable to find path to server");
  // A raw status value is looked up like the named ones, and a code with no text gets a formatted
  // fallback that includes its hex value.
  LNGetErrorMessageText(0xD000014F, buf, sizeof buf);
  EXPECT_STREQ(buf, "There is more text than can be returned in one call");
  LNGetErrorMessageText(0x12345678, buf, sizeof buf);
  EXPECT_STREQ(buf, "Unknown error code 0x12345678");
  char small[8];
  std::memset(small, 'Z', sizeof small);
  // A size of 5 keeps 4 characters plus the NUL and returns 4. small[5] still holding 'Z' shows
  // nothing is written past the given size.
  EXPECT_EQ(LNGetErrorMessageText(LNERR_FILE_NOT_FOUND, small, 5), 4);
  EXPECT_STREQ(small, "File");
  EXPECT_EQ(small[5], 'Z');
}

TEST_F(NotesTest, ThrowAllErrorsRaisesEveryFailureButNotTheMoreTextWarning) {
  LNDatabase db;
  // GetDatabase succeeds for a missing file; the missing file is only reported by Open.
  ASSERT_EQ(session_.GetDatabase("missing.nsf", &db), LNNOERROR);
  EXPECT_EQ(db.Open(), LNERR_FILE_NOT_FOUND);
  LNSetThrowAllErrorsGlobal(TRUE);
  EXPECT_EQ(LNGetThrowAllErrorsGlobal(), TRUE);
  try {
    db.Open();
    ADD_FAILURE() << "no exception";
  } catch (const LNException& e) {
    EXPECT_EQ(e.GetStatus(), LNERR_FILE_NOT_FOUND);
  }
  // A server name that is not in notes.ini now fails with an exception instead of a status.
  EXPECT_THROW(session_.GetDatabase("x.nsf", &db, "NoSuchServer"), LNException);
  // 0xD000014F is a warning: it is returned, never raised.
  std::string text(LNRICHTEXT_MAX_READ + 10, 'a');
  NsfNote note;
  note.items.push_back(RichTextItem("Body", "<richtext><par>" + text + "</par></richtext>"));
  LNDatabase big = OpenDatabase(MakeDatabase({note}, {}));
  LNDocument doc;
  big.GetDocument(ids_[0], &doc);
  doc.Open(0);
  LNRichText body;
  doc.GetItem("Body", &body);
  LNString piece;
  EXPECT_EQ(body.GetText(&piece), LNWARN_TOO_MUCH_TEXT);
}

}  // namespace
}  // namespace ostrel::test
