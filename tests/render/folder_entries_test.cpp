// The item list of a folder: one row per document with the texts of its kind, the wait
// window's bar, entries that cannot be opened, and Stop.
#include "render/folder_entries.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"
#include "platform/os/text.h"
#include "render/contact_list_text.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// Stands in as the list target. It keeps every row ListFolderEntries hands it, in arrival order,
// and calls on_row after each push. A test can therefore act at an exact row count; the Stop test
// requests a stop when the second row arrives.
class RowRecorder : public ItemListTarget {
 public:
  void AddRow(ItemRow row) override {
    rows.push_back(std::move(row));
    if (on_row) on_row();
  }
  std::vector<ItemRow> rows;
  std::function<void()> on_row;
};

// Records each bar position and counts repaints. The text is ignored, so the tests check only how
// the bar moves.
class WaitRecorder : public ScanWaitWindow {
 public:
  void SetPos(int pos) override { positions.push_back(pos); }
  void SetText(std::u16string_view) override {}
  void Repaint() override { ++repaints; }
  std::vector<int> positions;
  int repaints = 0;
};

class FolderEntriesTest : public EngineTest {
 protected:
  // Builds a database whose single folder "Mixed" holds every note in the given order. The scan
  // must report exactly one folder, and that folder is then listed into rows_ and wait_. Rows line
  // up with notes by index unless an entry cannot be opened.
  void List(const std::vector<NsfNote>& notes, const std::string& alter_sql = "") {
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(notes.size()); ++i) all.push_back(i);
    const std::string path = MakeDatabase(notes, {{"Mixed", true, all}});
    // The SQL runs after the database is written and before ScanMailbox, so the engine only ever
    // sees the altered tables.
    if (!alter_sql.empty()) AlterTestDatabase(path, alter_sql);
    std::vector<std::u16string> folders;
    ASSERT_EQ(engine_.ScanMailbox(W(path), u"", folders, true), 1);
    engine_.OpenFolderForList(u"Mixed\\", [&](LNViewFolder& folder) {
      ListFolderEntries(EngineRenderContext(engine_), folder, rows_, &wait_);
    });
  }
  RowRecorder rows_;
  WaitRecorder wait_;
};

TEST_F(FolderEntriesTest, EachKindFillsItsColumns) {
  NsfNote mail = Note({TextItem("Subject", {"Budget"}), TextItem("From", {"CN=Ann Lee/O=Acme"}),
                       DateItem("PostedDate", {"2009-03-02T09:15:00"})});
  mail.attachments = {{"plan.txt", "12345"}};
  const NsfNote contact = Note({TextItem("From", {"CN=Ann Lee/O=Acme"}), TextItem("FirstName", {"Bob"}),
                                TextItem("FullNameInput", {"Bob Smith"})});
  List({mail,
        Note({TextItem("Subject", {"Meeting"}), TextItem("Location", {"Room 1"}),
              DateItem("STARTDATETIME", {"2009-03-03T10:00:00"})}),
        Note({TextItem("Subject", {"Call"}), DateItem("DueDate", {"2009-03-09"}),
              DateItem("STARTDATETIME", {"2009-03-04"})}),
        Note({TextItem("Subject", {"Diary"}), DateItem("DiaryDate", {"2009-03-05"}),
              DateItem("TimeCreated", {"2009-03-05T18:05:00"})}),
        Note({TextItem("Subject", {"Undated"}), DateItem("DiaryDate", {"2009-03-06"})}), contact});
  ASSERT_EQ(rows_.rows.size(), 6u);
  const ItemRow& m = rows_.rows[0];
  EXPECT_EQ(m.kind, ItemKind::Email);
  EXPECT_EQ(m.from, u"Ann Lee");
  EXPECT_EQ(m.subject, u"Budget");
  EXPECT_EQ(m.date, u"03/02/2009 09:15:00 AM");
  // The attachment column is name, " Size :", the content's byte count, then a space. The content
  // "12345" is 5 bytes, which gives "plan.txt Size :5 ".
  EXPECT_EQ(m.attachment, u"plan.txt Size :5 ");
  EXPECT_EQ(m.note_id, ids_[0]);

  // Location with STARTDATETIME lists as Calendar, and a Task's date column shows its
  // STARTDATETIME (03/04), not its DueDate. A Journal shows TimeCreated when present (18:05
  // becomes 06:05:00 PM) and otherwise its DiaryDate. Date-only values carry no time part.
  const struct {
    ItemKind kind;
    std::u16string date;
  } dated[] = {{ItemKind::Calendar, u"03/03/2009 10:00:00 AM"},
               {ItemKind::Task, u"03/04/2009"},
               {ItemKind::Journal, u"03/05/2009 06:05:00 PM"},
               {ItemKind::Journal, u"03/06/2009"}};
  for (std::size_t i = 0; i < std::size(dated); ++i) {
    EXPECT_EQ(rows_.rows[i + 1].kind, dated[i].kind) << i;
    EXPECT_EQ(rows_.rows[i + 1].date, dated[i].date) << i;
    EXPECT_EQ(rows_.rows[i + 1].attachment, u"") << i;
  }

  // A contact's columns hold multi-line labelled text, so only the prefixes are compared. From
  // loses "CN=" and the "/O=" part, and Full Name comes from FullNameInput.
  const ItemRow& c = rows_.rows[5];
  EXPECT_EQ(c.kind, ItemKind::Contact);
  EXPECT_EQ(c.from.substr(0, 35), u"From : Ann Lee\r\nFull Name : Bob Smi");
  EXPECT_EQ(c.subject.substr(0, 22), u"Cell Phone Number : \r\n");
  EXPECT_EQ(c.date.substr(0, 26), u"Office Street Address : \r\n");
}

TEST_F(FolderEntriesTest, TheNoteSizeIsTheStoredSizeInDecimal) {
  // The SQL overwrites the stored size, so "123456" can only come from the stored size column and
  // not from the note's content.
  List({Note({TextItem("Subject", {"x"})})}, "UPDATE notes SET size = 123456");
  ASSERT_EQ(rows_.rows.size(), 1u);
  EXPECT_EQ(rows_.rows[0].size, u"123456");
}

TEST_F(FolderEntriesTest, TheWaitBarMovesPerEntryAndUnopenableEntriesGetNoRow) {
  std::vector<NsfNote> notes;
  for (int i = 0; i < 6; ++i) notes.push_back(Note({TextItem("Subject", {"n" + std::to_string(i)})}));
  // The SQL repoints the third entry (position 2) at note ID 4, and the test expects that entry to
  // fail to open. The listing then skips n2, so row 2 is n3.
  List(notes, "UPDATE view_entries SET note_id = 4 WHERE position = 2");
  // The bar still advances 10 per entry for all six entries, with one repaint each. It therefore
  // counts entries visited, not rows added.
  EXPECT_EQ(wait_.positions, (std::vector<int>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(wait_.repaints, 6);
  ASSERT_EQ(rows_.rows.size(), 5u);
  EXPECT_EQ(rows_.rows[2].subject, u"n3");
}

TEST_F(FolderEntriesTest, StopEndsTheListingAfterTheEntryInHand) {
  std::vector<NsfNote> notes;
  for (int i = 0; i < 5; ++i) notes.push_back(Note({TextItem("Subject", {"n" + std::to_string(i)})}));
  rows_.on_row = [&] {
    // The stop is requested while the second row is being added. The listing completes that entry
    // and then ends, leaving 2 rows instead of 5.
    if (rows_.rows.size() == 2) engine_.RequestStop();
  };
  List(notes);
  EXPECT_EQ(rows_.rows.size(), 2u);
}

}  // namespace
}  // namespace ostrel::test
