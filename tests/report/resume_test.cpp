// Resuming from a report: which records are kept, what unfinished items left and is removed,
// what is never touched; and the facts of a PDF that a report records.
#include "report/resume.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "report/pdf_facts.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

const std::string kAbcSha = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";  // of "abc"

class Resume : public ::testing::Test {
 protected:
  void SetUp() override { dest_ = test::MakeTempFolder("dest"); }

  void File(const std::string& relative, const std::string& bytes = "abc") {
    fs::create_directories(fs::path(dest_ + "/" + relative).parent_path());
    test::WriteFile(dest_ + "/" + relative, bytes);
  }
  bool Exists(const std::string& relative) const { return fs::exists(dest_ + "/" + relative); }

  ItemRecord Converted(long entry, const std::string& pdf, const std::string& attachments = "") const {
    ItemRecord r;
    r.key.source = "/m.nsf";
    r.key.folder = "($Inbox)";
    r.key.entry = entry;
    r.key.note_id = static_cast<std::uint32_t>(2298 + 4 * entry);
    r.kind = ItemKind::Email;
    r.pdf = pdf;
    r.sha256 = kAbcSha;
    r.attachment_folder = attachments;
    r.status = ItemStatus::Converted;
    return r;
  }

  Report Of(std::vector<ItemRecord> items) const {
    return {ReportFormat::JsonLines, {dest_, ""}, std::move(items)};
  }

  // PrepareResume with a journal of notes and held items; what it notes as held goes to noted_.
  ResumeState Prepare(const Report& report, std::vector<JournalNote> notes, std::vector<HeldItem> held = {}) {
    return PrepareResume(report, Journal{std::move(notes), std::move(held)}, [this](const HeldItem& h) {
      noted_.push_back(h);
      return true;
    });
  }

  std::string dest_;
  std::vector<HeldItem> noted_;
};

TEST_F(Resume, UnchangedPdfsAreKeptAndWhatUnfinishedItemsLeftIsRemoved) {
  File("M/Inbox/Kept.pdf");
  File("M/Inbox/KeptAttachments/a.txt");
  File("M/Inbox/Changed.pdf", "edited by the user");
  File("M/Inbox/ChangedAttachments/b.txt");
  File("M/Inbox/MissingAttachments/c.txt");  // its PDF was deleted
  File("M/Inbox/FailedAttachments/d.txt");
  File("M/Inbox/Killed.pdf");  // moved in, then the run was killed before its record
  File("M/Inbox/KilledAttachments/e.txt");
  File("M/Inbox/Partial.pdf");  // converted with an attachment lost to a stop
  File("M/Inbox/PartialAttachments/f.txt");
  File("M/Inbox/PartialChanged.pdf", "edited by the user");
  ItemRecord failed = Converted(5, "", "M/Inbox/FailedAttachments");
  failed.status = ItemStatus::Failed;
  ItemRecord partial = Converted(6, "M/Inbox/Partial.pdf", "M/Inbox/PartialAttachments");
  partial.status = ItemStatus::NotWhole;
  partial.damage = {"attachment \"g.txt\" not saved: the conversion was stopped"};
  ItemRecord partial_changed = Converted(7, "M/Inbox/PartialChanged.pdf");
  partial_changed.status = ItemStatus::NotWhole;
  const Report report = Of({Converted(1, "M/Inbox/Kept.pdf", "M/Inbox/KeptAttachments"),
                            Converted(2, "M/Inbox/Changed.pdf", "M/Inbox/ChangedAttachments"),
                            Converted(3, "M/Inbox/Missing.pdf", "M/Inbox/MissingAttachments"), failed,
                            partial, partial_changed});
  const std::vector<JournalNote> notes = {
      {dest_ + "/M/Inbox/Kept.pdf", dest_ + "/M/Inbox/KeptAttachments"},  // ended: its record claims them
      {dest_ + "/M/Inbox/Killed.pdf", dest_ + "/M/Inbox/KilledAttachments"},
      {dest_ + "/M/Inbox/Never.pdf", ""},  // killed before anything was made
  };
  const ResumeState state = Prepare(report, notes);

  ASSERT_EQ(state.kept.size(), 1u);
  EXPECT_EQ(state.kept[0].key.entry, 1);
  for (const char* stays : {"M/Inbox/Kept.pdf", "M/Inbox/KeptAttachments/a.txt", "M/Inbox/Changed.pdf",
                            "M/Inbox/ChangedAttachments/b.txt", "M/Inbox/PartialChanged.pdf"})
    EXPECT_TRUE(Exists(stays)) << stays;
  for (const char* goes : {"M/Inbox/MissingAttachments", "M/Inbox/FailedAttachments", "M/Inbox/Killed.pdf",
                           "M/Inbox/KilledAttachments", "M/Inbox/Partial.pdf", "M/Inbox/PartialAttachments"})
    EXPECT_FALSE(Exists(goes)) << goes;
  // What records name waits aside until its item is converted again; what the journal alone
  // names (the files of the killed item) is removed.
  EXPECT_EQ(state.removed.size(), 2u);
  ASSERT_EQ(state.held.size(), 3u);
  EXPECT_EQ(state.held[2].pdf, "M/Inbox/Partial.pdf.held");
  EXPECT_EQ(state.held[2].attachment_folder, "M/Inbox/PartialAttachments.held");
  EXPECT_EQ(noted_, state.held);
  EXPECT_TRUE(state.unremovable.empty()) << ::testing::PrintToString(state.unremovable);
}

TEST_F(Resume, FilesOfAnItemConvertedAgainWaitAsideUntilItIsSettled) {
  File("M/Inbox/Partial.pdf");
  File("M/Inbox/PartialAttachments/f.txt", "attachment");
  ItemRecord partial = Converted(6, "M/Inbox/Partial.pdf", "M/Inbox/PartialAttachments");
  partial.status = ItemStatus::NotWhole;
  const Report report = Of({partial});

  // Not converted again (the mailbox is gone): everything comes back as it was.
  ResumeState state = Prepare(report, {});
  ASSERT_EQ(state.held.size(), 1u);
  EXPECT_FALSE(Exists("M/Inbox/Partial.pdf"));
  EXPECT_TRUE(RestoreHeld(dest_, state.held[0]));
  EXPECT_EQ(test::ReadFile(dest_ + "/M/Inbox/Partial.pdf"), "abc");
  EXPECT_EQ(test::ReadFile(dest_ + "/M/Inbox/PartialAttachments/f.txt"), "attachment");
  EXPECT_FALSE(Exists("M/Inbox/Partial.pdf.held"));

  // A name taken meanwhile is never replaced: the earlier file stays where it waits.
  state = Prepare(report, {});
  File("M/Inbox/Partial.pdf", "new");
  EXPECT_FALSE(RestoreHeld(dest_, state.held[0]));
  EXPECT_EQ(test::ReadFile(dest_ + "/M/Inbox/Partial.pdf"), "new");
  EXPECT_EQ(test::ReadFile(dest_ + "/M/Inbox/Partial.pdf.held"), "abc");

  // Converted again: what waited goes.
  DiscardHeld(dest_, state.held[0]);
  EXPECT_FALSE(Exists("M/Inbox/Partial.pdf.held"));
  EXPECT_FALSE(Exists("M/Inbox/PartialAttachments.held"));
  EXPECT_TRUE(Exists("M/Inbox/Partial.pdf"));
}

TEST_F(Resume, AResumeKilledWhileFilesWaitedAsideIsSettledByTheNext) {
  ItemRecord partial = Converted(6, "M/Inbox/Partial.pdf");
  partial.status = ItemStatus::NotWhole;
  ItemRecord other = Converted(7, "M/Inbox/Other.pdf");
  other.status = ItemStatus::NotWhole;
  const std::vector<HeldItem> held = {{partial, "M/Inbox/Partial.pdf.held", ""},
                                      {other, "M/Inbox/Other.pdf.held", ""}};
  File("M/Inbox/Partial.pdf.held");
  File("M/Inbox/Partial.pdf", "half");  // its new conversion, killed before its record
  File("M/Inbox/Other.pdf.held");
  File("M/Inbox/Other.pdf", "whole");  // converted again, and recorded
  ItemRecord other_again = Converted(7, "M/Inbox/Other.pdf");
  other_again.sha256 = *FileSha256(dest_ + "/M/Inbox/Other.pdf");

  const ResumeState state = Prepare(Of({other_again}), {{dest_ + "/M/Inbox/Partial.pdf", ""}}, held);
  // The unrecorded half went, the earlier PDF came back and waits aside again; the one whose
  // new conversion was recorded is done with its earlier file.
  ASSERT_EQ(state.held.size(), 1u);
  EXPECT_EQ(state.held[0].record, partial);
  EXPECT_EQ(test::ReadFile(dest_ + "/M/Inbox/Partial.pdf.held"), "abc");
  EXPECT_FALSE(Exists("M/Inbox/Partial.pdf"));
  ASSERT_EQ(state.kept.size(), 1u);
  EXPECT_EQ(test::ReadFile(dest_ + "/M/Inbox/Other.pdf"), "whole");
  EXPECT_FALSE(Exists("M/Inbox/Other.pdf.held"));
}

TEST_F(Resume, NothingIsRemovedThroughALinkNorWhatNoRunOfTheReportMade) {
  const std::string outside = test::MakeTempFolder("outside");
  fs::create_directory(outside + "/XAttachments");
  test::WriteFile(outside + "/XAttachments/keep.txt", "outside");
  test::WriteFile(outside + "/y.pdf", "outside");
  fs::create_directories(dest_ + "/M");
  fs::create_directory_symlink(outside, dest_ + "/M/Link");
  File("M/Inbox/Planted.pdf", "the user's");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // past the file clock's tick
  Report report = Of({});
  report.run.started_ns = FileClockNow();

  const ResumeState state = Prepare(report, {{dest_ + "/M/Link/y.pdf", dest_ + "/M/Link/XAttachments"},
                                             {dest_ + "/M/Inbox/Planted.pdf", ""}});  // a forged line
  EXPECT_TRUE(state.removed.empty()) << ::testing::PrintToString(state.removed);
  EXPECT_EQ(test::ReadFile(outside + "/XAttachments/keep.txt"), "outside");
  EXPECT_EQ(test::ReadFile(outside + "/y.pdf"), "outside");
  EXPECT_EQ(test::ReadFile(dest_ + "/M/Inbox/Planted.pdf"), "the user's");
  EXPECT_EQ(state.unremovable,
            (std::vector<std::string>{dest_ + "/M/Link/y.pdf: reached through a symbolic link",
                                      dest_ + "/M/Link/XAttachments: reached through a symbolic link",
                                      dest_ + "/M/Inbox/Planted.pdf: older than the run of the report"}));
}

TEST_F(Resume, OnlyPdfsAndAttachmentFoldersOfFilesInsideTheDestinationAreRemoved) {
  File("M/Inbox/notes.txt");
  File("M/Inbox/DeepAttachments/sub/x.txt");
  File("M/Inbox/Inbox/y.pdf");
  const std::string outside = test::MakeTempFolder("outside");
  test::WriteFile(outside + "/z.pdf", "abc");
  const std::vector<JournalNote> notes = {{dest_ + "/M/Inbox/notes.txt", dest_ + "/M/Inbox/DeepAttachments"},
                                          {outside + "/z.pdf", dest_ + "/M/Inbox/Inbox"},
                                          {dest_ + "/M/../../z.pdf", dest_ + "/M"}};
  const ResumeState state = Prepare(Of({}), notes);
  EXPECT_TRUE(state.removed.empty()) << ::testing::PrintToString(state.removed);
  EXPECT_TRUE(Exists("M/Inbox/notes.txt"));
  EXPECT_TRUE(Exists("M/Inbox/DeepAttachments/sub/x.txt"));
  EXPECT_TRUE(Exists("M/Inbox/Inbox/y.pdf"));
  EXPECT_TRUE(fs::exists(outside + "/z.pdf"));
  EXPECT_EQ(state.unremovable.size(), 4u) << ::testing::PrintToString(state.unremovable);
}

TEST_F(Resume, AReportIsCheckedForItsDestinationAndItsPaths) {
  std::string error;
  EXPECT_TRUE(CheckReportFor(Of({Converted(1, "M/Inbox/a.pdf")}), dest_, &error)) << error;
  EXPECT_FALSE(CheckReportFor(Of({}), dest_ + "/other", &error));
  EXPECT_EQ(error, "the report is of a run into " + dest_ + ", not into " + dest_ + "/other");
  for (const char* path : {"/etc/passwd", "M/../../x.pdf", "M//x.pdf", "./x.pdf"}) {
    EXPECT_FALSE(CheckReportFor(Of({Converted(4, path)}), dest_, &error)) << path;
    EXPECT_EQ(error,
              "the report is damaged: the record of entry 4 of ($Inbox) names a path outside " + dest_);
  }
}

TEST(ResumeIndex, FindsItemsByTheirWholeKey) {
  ResumeIndex index;
  index.Add({"/m.nsf", "", "Projects\\2009", 2, 2302, "", ""}, {ItemKind::Task, true});
  const ResumeSkip* found = index.Find({"/m.nsf", "", "Projects\\2009", 2, 2302, "", ""});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->kind, ItemKind::Task);
  EXPECT_TRUE(found->default_name);
  EXPECT_EQ(index.Find({"/m.nsf", "", "Projects\\2009", 2, 2306, "", ""}),
            nullptr);  // another note there now
  EXPECT_EQ(index.Find({"/m.nsf", "", "Projects", 2, 2302, "", ""}), nullptr);
  // New mail moved the entries of the view: the note is the same item.
  EXPECT_NE(index.Find({"/m.nsf", "", "Projects\\2009", 3, 2302, "", ""}), nullptr);
  EXPECT_EQ(index.Of("/m.nsf", "", {"Projects\\2009\\"}).size(), 1u);
  EXPECT_TRUE(index.Of("/m.nsf", "", {"($Inbox)\\"}).empty());
}

// A mailbox imported again numbers its notes anew; its UNIDs stay. Records of reports written
// before UNIDs were recorded still find their items by note ID, and only those do.
TEST(ResumeIndex, FindsItemsByTheirUnidAndRecordsWithoutOneByTheirNoteId) {
  const std::string u1(32, '1'), u2(32, '2');
  ResumeIndex index;
  index.Add({"/m.nsf", "", "($Inbox)", 1, 2298, "85257D5A0053B0E2", u1}, {ItemKind::Email, false});
  index.Add({"/m.nsf", "", "($Inbox)", 2, 2306, "", ""}, {ItemKind::Task, false});
  const struct {
    ItemKey key;
    const char* found;  // the kind's word of the item found, nullptr for none
  } cases[] = {
      {{"/m.nsf", "", "($Inbox)", 5, 2402, "85257D5A0053B0E2", u1}, "email"},  // renumbered
      {{"/m.nsf", "", "($Inbox)", 1, 2298, "85257D5A0053B0E2", u2}, nullptr},  // another note there now
      {{"/m.nsf", "", "($Inbox)", 1, 2298, "", ""}, nullptr},                  // UNID unknown, not that item
      {{"/m.nsf", "", "($Inbox)", 9, 2306, "85257D5A0053B0E2", u2}, "task"},   // an older record's note
      {{"/m.nsf", "", "Projects", 5, 2402, "85257D5A0053B0E2", u1}, nullptr},  // another folder
  };
  for (const auto& c : cases) {
    const ResumeSkip* found = index.Find(c.key);
    ASSERT_EQ(found != nullptr, c.found != nullptr) << c.key.entry << " " << c.key.unid;
    if (found) EXPECT_EQ(KindWord(found->kind), c.found);
  }
}

// A mailbox moved (or renamed) since the report's run is the same source when its replica ID
// says so; nothing else moves.
TEST(FollowMovedSources, RecordsOfAMovedMailboxTakeItsNewPath) {
  const auto record = [](const std::string& source, const std::string& replica) {
    ItemRecord r;
    r.key = {source, "", "($Inbox)", 1, 2298, replica, ""};
    return r;
  };
  ItemRecord moved = record("/old/jdoe.nsf", "AAAAAAAAAAAAAAAA");
  ItemRecord stays = record("/m/other.nsf", "BBBBBBBBBBBBBBBB");
  ItemRecord older = record("/old/legacy.nsf", "");  // a report before replica IDs
  ItemRecord twin = record("/old/twin.nsf", "CCCCCCCCCCCCCCCC");
  ItemRecord gone = record("/old/gone.nsf", "DDDDDDDDDDDDDDDD");
  FollowMovedSources({&moved, &stays, &older, &twin, &gone},
                     {{"/new/jdoe.nsf", "", "AAAAAAAAAAAAAAAA"},
                      {"/m/other.nsf", "", "BBBBBBBBBBBBBBBB"},
                      {"/new/legacy.nsf", "", ""},
                      // two copies of one replica: which one is meant cannot be told
                      {"/a/twin.nsf", "", "CCCCCCCCCCCCCCCC"},
                      {"/b/twin.nsf", "", "CCCCCCCCCCCCCCCC"},
                      // the same replica on a server is another source
                      {"mail/gone.nsf", "Mail01", "DDDDDDDDDDDDDDDD"}});
  EXPECT_EQ(moved.key.source, "/new/jdoe.nsf");
  EXPECT_EQ(stays.key.source, "/m/other.nsf");
  EXPECT_EQ(older.key.source, "/old/legacy.nsf");
  EXPECT_EQ(twin.key.source, "/old/twin.nsf");
  EXPECT_EQ(gone.key.source, "/old/gone.nsf");
}

// A copy of a mailbox converted beside the one the report was made of keeps its own records.
TEST(FollowMovedSources, ASourceThatTheReportNamesIsNoMovedMailbox) {
  ItemRecord first, second;
  first.key = {"/m/a.nsf", "", "($Inbox)", 1, 2298, "AAAAAAAAAAAAAAAA", ""};
  second.key = {"/m/b.nsf", "", "($Inbox)", 1, 2298, "AAAAAAAAAAAAAAAA", ""};
  FollowMovedSources({&first, &second}, {{"/m/b.nsf", "", "AAAAAAAAAAAAAAAA"}});
  EXPECT_EQ(first.key.source, "/m/a.nsf");
  EXPECT_EQ(second.key.source, "/m/b.nsf");
}

TEST(PdfFacts, SizePagesAndSha256) {
  const std::string dir = test::MakeTempFolder("facts");
  test::WriteFile(dir + "/abc", "abc");
  EXPECT_EQ(FileSha256(dir + "/abc"), kAbcSha);
  EXPECT_FALSE(FileSha256(dir + "/missing"));

  int rc = -1;
  test::RunCapture("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -o " + dir + "/two.pdf -c showpage showpage",
                   &rc);
  ASSERT_EQ(rc, 0);
  test::RunCapture("qpdf --encrypt opensesame owner 256 -- " + dir + "/two.pdf " + dir + "/locked.pdf", &rc);
  ASSERT_EQ(rc, 0);
  const std::string sha = test::RunCapture("sha256sum " + dir + "/two.pdf | cut -c1-64");
  const std::optional<PdfFacts> facts = ReadPdfFacts(dir + "/two.pdf", "");
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->pages, 2);
  EXPECT_EQ(facts->size, fs::file_size(dir + "/two.pdf"));
  EXPECT_EQ(facts->sha256 + "\n", sha);
  EXPECT_EQ(ReadPdfFacts(dir + "/locked.pdf", "opensesame")->pages, 2);
  EXPECT_EQ(ReadPdfFacts(dir + "/locked.pdf", "wrong")->pages, 0);  // the rest is still known
  EXPECT_FALSE(ReadPdfFacts(dir + "/missing.pdf", ""));
}

}  // namespace
}  // namespace ostrel
