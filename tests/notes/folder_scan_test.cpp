/*
 * Tests NotesEngine::ScanMailbox and OpenFolderForList against small databases built through
 * EngineTest. A silent scan only fills the returned list. A visible scan also drives the wait
 * window and the folder tree, which WaitRecorder and TreeRecorder capture. Stop requests and
 * failed opens are checked for what they leave behind: the list, whether a database stays open,
 * and LastErrorText.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine_fixture.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

using Names = std::vector<std::u16string>;

// A mail note carrying only a Subject item.
NsfNote Mail(const std::string& subject) {
  NsfNote n;
  n.items.push_back(TextItem("Subject", {subject}));
  return n;
}

// Keeps every call of a visible scan; on_repaint may act in the middle of the scan.
class WaitRecorder : public ScanWaitWindow {
 public:
  void SetPos(int pos) override { positions.push_back(pos); }
  void SetText(std::u16string_view text) override { texts.emplace_back(text); }
  // on_repaint runs inside the scan, so a test can act at a chosen step.
  void Repaint() override {
    ++repaints;
    if (on_repaint) on_repaint();
  }
  std::vector<int> positions;
  Names texts;
  int repaints = 0;
  std::function<void()> on_repaint;
};

// A tree that records insertions by path; nodes are the addresses of its records.
class TreeRecorder : public FolderTreeTarget {
 public:
  struct Record {
    std::u16string path;
    int image = -1;
    long data = -1;
    bool expanded = false;
    int checked = -1;
  };
  // Each path gets one record in the map, and its address serves as the node, which stays valid
  // because std::map does not move its elements.
  Node InsertFolderPath(std::u16string_view path, int image, long data) override {
    order.emplace_back(path);
    Record& r = nodes[std::u16string(path)];
    r.path = path;
    r.image = image;
    r.data = data;
    return &r;
  }
  void SetItemData(Node node, long data) override { static_cast<Record*>(node)->data = data; }
  void Expand(Node node) override { static_cast<Record*>(node)->expanded = true; }
  void SetCheck(Node node, bool checked) override { static_cast<Record*>(node)->checked = checked; }
  std::map<std::u16string, Record> nodes;
  Names order;
};

class FolderScanTest : public EngineTest {
 protected:
  // A mailbox with the system folders and views, a view named in lower case, nested folders.
  std::string Mailbox() {
    return MakeDatabase({Mail("a"), Mail("b"), Mail("c")}, {{"($Inbox)", true, {0, 1}},
                                                            {"($Sent)", false, {2}},
                                                            {"($Drafts)", false, {}},
                                                            {"($All)", false, {0, 1, 2}},
                                                            {"($Alarms)", false, {}},
                                                            {"($Calendar)", false, {1}},
                                                            {"Mail By Category", false, {0}},
                                                            {"mail by category", false, {0}},
                                                            {"($Meetings)", false, {}},
                                                            {"Projects", true, {}},
                                                            {"Projects\\2009", true, {2}}});
  }
};

TEST_F(FolderScanTest, ListsFoldersAndTheViewsWorthConvertingInArrayOrder) {
  const std::string path = Mailbox();
  Names folders;
  // Names come back with "\" appended, in the database's view order. ($Inbox) is listed even
  // though IsListedView refuses it, while ($Alarms), ($Calendar) and the lower-case "mail by
  // category" are left out.
  ASSERT_EQ(engine_.ScanMailbox(W(path), u"", folders, true), 1);
  EXPECT_EQ(folders, (Names{u"($Inbox)\\", u"($Sent)\\", u"($Drafts)\\", u"($All)\\", u"Mail By Category\\",
                            u"($Meetings)\\", u"Projects\\", u"Projects\\2009\\"}));
  EXPECT_TRUE(engine_.DatabaseOpen());
  // The folder array holds all 11 views, including the ones not listed.
  EXPECT_EQ(engine_.FolderArray().GetCount(), 11);

  engine_.SetShowAllViews(true);
  ASSERT_EQ(engine_.ScanMailbox(W(path), u"", folders, true), 1);
  EXPECT_EQ(folders.size(), 11u);
  EXPECT_EQ(folders[4], u"($Alarms)\\");
  // With all views shown, nothing is dropped, so the array order puts ($Alarms) at 4 and the
  // lower-case view at 7.
  EXPECT_EQ(folders[7], u"mail by category\\");
}

TEST_F(FolderScanTest, VisibleScanFillsTheTreeAndTheWaitWindow) {
  const std::string path = MakeDatabase({Mail("a"), Mail("b"), Mail("c")}, {{"($Inbox)", true, {0, 1}},
                                                                            {"($Calendar)", false, {2}},
                                                                            {"Projects\\2009", true, {2}},
                                                                            {"Empty", true, {}}});
  WaitRecorder wait;
  TreeRecorder tree;
  engine_.SetScanWaitWindow(&wait);
  engine_.SetFolderTree(&tree);
  Names folders;
  ASSERT_EQ(engine_.ScanMailbox(W(path), u"", folders, false), 1);

  // The bar advances once per view in the array, 100 * n / 4, while texts appear only for the
  // three listed entries. ($Calendar) moves the bar but adds no text.
  EXPECT_EQ(wait.positions, (std::vector<int>{25, 50, 75, 100}));
  const std::u16string head =
      u"Please wait, the file is being scanned for emails and other items ...\r\n\r\n";
  // Email totals grow with each listed folder's entries: 2 after ($Inbox), 3 after Projects\2009,
  // and still 3 after the empty folder.
  EXPECT_EQ(wait.texts, (Names{head + u"Total Folder Found     :1  Total Email Found    :2\r\n"
                                      u"Last Folder Found     :($Inbox)",
                               head + u"Total Folder Found     :2  Total Email Found    :3\r\n"
                                      u"Last Folder Found     :Projects\\2009",
                               head + u"Total Folder Found     :3  Total Email Found    :3\r\n"
                                      u"Last Folder Found     :Empty"}));
  // Seven repaints, matching four positions plus three texts.
  EXPECT_EQ(wait.repaints, 4 + 3);

  EXPECT_EQ(tree.order, (Names{u"($Inbox)\\", u"Projects\\2009\\", u"Empty\\"}));
  const TreeRecorder::Record& inbox = tree.nodes[u"($Inbox)\\"];
  EXPECT_EQ(inbox.image, 8);
  // The item data is the folder's entry count.
  EXPECT_EQ(inbox.data, 2);
  EXPECT_TRUE(inbox.expanded);
  EXPECT_EQ(inbox.checked, 0);
  EXPECT_EQ(tree.nodes[u"Projects\\2009\\"].image, 2);
  // Images 8, 2 and 1 are the codes FolderIconCode gives for ($Inbox), for a plain name with
  // entries, and for one without.
  EXPECT_EQ(tree.nodes[u"Empty\\"].image, 1);
  EXPECT_EQ(tree.nodes[u"Empty\\"].data, 0);
}

TEST_F(FolderScanTest, SilentScanLeavesTheTargetsAlone) {
  const std::string path = Mailbox();
  WaitRecorder wait;
  TreeRecorder tree;
  engine_.SetScanWaitWindow(&wait);
  engine_.SetFolderTree(&tree);
  Names folders;
  ASSERT_EQ(engine_.ScanMailbox(W(path), u"", folders, true), 1);
  // Targets are set but left untouched when the silent flag is passed.
  EXPECT_TRUE(wait.positions.empty());
  EXPECT_TRUE(tree.order.empty());
}

TEST_F(FolderScanTest, StopDuringAVisibleScanKeepsWhatWasFound) {
  const std::string path = Mailbox();
  WaitRecorder wait;
  TreeRecorder tree;
  engine_.SetScanWaitWindow(&wait);
  engine_.SetFolderTree(&tree);
  // Stop is pressed while the second folder found is shown.
  wait.on_repaint = [&] {
    if (wait.texts.size() == 2) engine_.RequestStop();
  };
  Names folders;
  // The scan still returns 1 and keeps the two folders shown before the stop, in both the list and
  // the tree.
  EXPECT_EQ(engine_.ScanMailbox(W(path), u"", folders, false), 1);
  EXPECT_EQ(folders, (Names{u"($Inbox)\\", u"($Sent)\\"}));
  EXPECT_EQ(tree.order, folders);
}

TEST_F(FolderScanTest, StopBeforeTheListingFailsWithoutAText) {
  const std::string path = Mailbox();
  engine_.SetErrorText(u"earlier");
  engine_.RequestStop();
  Names folders{u"stale\\"};
  // A stop before listing returns 0 and empties the caller's list without touching the earlier
  // error text.
  EXPECT_EQ(engine_.ScanMailbox(W(path), u"", folders, true), 0);
  EXPECT_TRUE(folders.empty());
  EXPECT_EQ(engine_.LastErrorText(), u"earlier");
}

TEST_F(FolderScanTest, FailuresReportTheNotesMessageAndLeaveNoDatabaseOpen) {
  const std::string good = Mailbox();
  const std::string locked = MakeDatabase({Mail("x")}, {{"($Inbox)", true, {0}}}, false);
  const std::string junk = MakeTempFolder("junk") + "/junk.nsf";
  WriteFile(junk, "this is not a database");
  const struct {
    std::string path;
    std::u16string server;
    LNSTATUS status;
  } cases[] = {
      {MakeTempFolder("none") + "/missing.nsf", u"", LNERR_FILE_NOT_FOUND},
      {locked, u"", LNERR_NO_ACCESS},
      {junk, u"", LNERR_NOT_A_DATABASE},
      {"mail.nsf", u"NoSuchServer", LNERR_SERVER_UNKNOWN},
  };
  for (const auto& c : cases) {
    Names folders;
    ASSERT_EQ(engine_.ScanMailbox(W(good), u"", folders, true), 1);
    ASSERT_TRUE(engine_.DatabaseOpen());
    // Each failure closes the database a previous scan left open, empties the list, and sets the
    // text NotesErrorText gives for that status.
    EXPECT_EQ(engine_.ScanMailbox(W(c.path), c.server, folders, true), 0) << c.path;
    EXPECT_FALSE(engine_.DatabaseOpen()) << c.path;
    EXPECT_TRUE(folders.empty());
    EXPECT_EQ(engine_.LastErrorText(), NotesErrorText(c.status)) << c.path;
    // A later success keeps the text.
    ASSERT_EQ(engine_.ScanMailbox(W(good), u"", folders, true), 1);
    EXPECT_EQ(engine_.LastErrorText(), NotesErrorText(c.status));
  }
}

TEST_F(FolderScanTest, OpenFolderForListHandsOverTheNamedFolder) {
  const std::string path = Mailbox();
  Names folders;
  ASSERT_EQ(engine_.ScanMailbox(W(path), u"", folders, true), 1);
  std::vector<LNINT> listed;
  auto lister = [&](LNViewFolder& folder) {
    EXPECT_TRUE(folder.IsOpen());
    listed.push_back(folder.GetEntryCount());
  };
  engine_.OpenFolderForList(u"Projects\\2009\\", lister);
  engine_.OpenFolderForList(u"($All)", lister);
  engine_.OpenFolderForList(u"($inbox)\\", lister);  // names are exact
  engine_.OpenFolderForList(u"Nowhere\\", lister);
  // "($All)" matches without its trailing "\", while "($inbox)\" and "Nowhere\" call nothing. The
  // counts are 1 for Projects\2009 and 3 for ($All).
  EXPECT_EQ(listed, (std::vector<LNINT>{1, 3}));
  // No folder is left open once the lister returns.
  EXPECT_FALSE(engine_.CurrentFolder().IsOpen());

  engine_.RequestStop();
  engine_.OpenFolderForList(u"($Inbox)\\", lister);
  // With a stop requested, the lister is not called at all.
  EXPECT_EQ(listed.size(), 2u);
}

}  // namespace
}  // namespace ostrel::test
