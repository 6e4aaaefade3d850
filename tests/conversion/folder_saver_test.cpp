// The folder item loop and the folders of a run on small hand-made mailboxes, without the print
// chain (the items get no PDF job): what each item's outcome says did not come out whole, what
// each folder's issues say, which documents each of two same-named folders saves, and the
// unfiled documents. The same through the real chain: tests/e2e/damaged_mailbox_test.cpp.
#include "conversion/folder_saver.h"

#include <gtest/gtest.h>

#include "conversion/source_folder.h"
#include "conversion/unfiled_documents.h"
#include "engine_fixture.h"
#include "naming/attachment_paths.h"
#include "naming/default_name_counters.h"
#include "naming/reserved_names.h"
#include "platform/notesapi/import_damage.h"
#include "platform/os/text.h"
#include "support/default_name_reset.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

NsfNote Mail(const std::string& subject, std::vector<NsfItem> more = {}) {
  NsfNote n;
  n.items = {TextItem("Subject", {subject}), TextItem("From", {"Ann Lee"})};
  for (NsfItem& item : more) n.items.push_back(std::move(item));
  return n;
}

struct Recorder : ItemOutcomeSink {
  void ItemSaved(const ItemRecord& outcome) override { outcomes.push_back(outcome); }
  std::vector<ItemRecord> outcomes;
};

class FolderSaverTest : public EngineTest {
 protected:
  void Scan(const std::string& path) {
    std::vector<std::u16string> names;
    std::vector<LNINT> indices;
    ASSERT_EQ(engine_.ScanMailbox(W(path), u"", names, true, &indices), 1) << N(engine_.LastErrorText());
    listed_ = ListedFolders(names, indices);
  }
  // Saves the folder with no PDF job into a fresh output folder; its issues in issues_.
  std::vector<ItemRecord> Save(const SourceFolder& folder) {
    out_ = MakeTempFolder("out");
    Recorder recorder;
    SaveTarget target{nullptr, {}, W(out_) + u"\\", &recorder};
    issues_ = {};
    EXPECT_EQ(SaveViewFolder(engine_, folder, target, &issues_), 1);
    return recorder.outcomes;
  }
  std::vector<SourceFolder> listed_;
  FolderIssues issues_;
  std::string out_;
};

TEST_F(FolderSaverTest, EachItemNamesWhatDidNotComeOutWhole) {
  NsfNote attachment = Mail("Short attachment");
  attachment.attachments = {{"short.bin", "abc"}, {"whole.txt", "fine"}};
  const std::string path = MakeDatabase(
      {Mail("Whole", {RichTextItem("Body", "<richtext><par>All here</par></richtext>")}),
       Mail("Damaged body", {RichTextItem("Body", "<richtext><par>unclosed <run>bold")}),
       Mail("Dated body", {DateItem("Body", {"2009-01-02"})}), attachment,
       Mail("Imported",
            {TextItem(kImportDamagedItem, {"Body: picture data that is not valid base64 (Inbox.dxl line 40)",
                                           "CopyTo: a date that cannot be read (Inbox.dxl line 44)"})})},
      {{"F", true, {0, 1, 2, 3, 4, 0}}});
  AlterTestDatabase(
      path,
      "UPDATE attachments SET size = 10 WHERE name = 'short.bin';"
      "UPDATE view_entries SET note_id = 'x' WHERE position = (SELECT MAX(position) FROM view_entries)");
  Scan(path);
  const std::vector<ItemRecord> outcomes = Save(FoldersNamed(engine_, u"F")[0]);
  ASSERT_EQ(outcomes.size(), 6u);
  const struct {
    std::u16string name;
    std::vector<std::string> damage;
  } expected[] = {
      {u"Whole", {}},
      {u"Damaged body", {"converted with a damaged body"}},
      {u"Dated body", {"converted with a damaged body"}},
      {u"Short attachment", {"damaged attachment \"short.bin\": 3 of 10 bytes written"}},
      {u"Imported",
       {"marked damaged by the import: Body: picture data that is not valid base64 (Inbox.dxl line 40)",
        "marked damaged by the import: CopyTo: a date that cannot be read (Inbox.dxl line 44)"}},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(W(outcomes[i].name), expected[i].name) << i;
    EXPECT_EQ(outcomes[i].damage, expected[i].damage) << i;
    EXPECT_EQ(outcomes[i].reason, "no PDF job") << i;
  }
  EXPECT_EQ(outcomes[3].damaged_attachments, std::vector<std::string>{"short.bin"});
  EXPECT_EQ(ReadFile(out_ + "/Short attachmentAttachments/short.bin"), "abc");  // the bytes there are
  EXPECT_EQ(ReadFile(out_ + "/Short attachmentAttachments/whole.txt"), "fine");
  // An entry that names no note is a named failure, never taken for another note.
  EXPECT_EQ(W(outcomes[5].name), u"(entry 6)");
  EXPECT_EQ(outcomes[5].reason, "the document cannot be opened: The entry of the view or folder is damaged");
  EXPECT_EQ(outcomes[5].status, ItemStatus::Failed);
  EXPECT_TRUE(issues_.not_saved.empty());
  EXPECT_TRUE(issues_.incomplete.empty());
}

TEST_F(FolderSaverTest, FoldersNotReadWholeOrNotFoundSayWhy) {
  std::vector<int> many(3000, 0);
  const std::string path =
      MakeDatabase({Mail("m")}, {{"Big", true, many}, {"Named", true, {0}}, {"Gone", true, {0}}});
  // Entries that name no note fail fast; a name with a byte that is no UTF-8 is repaired.
  AlterTestDatabase(
      path,
      "UPDATE view_entries SET note_id = 5 WHERE view_id = (SELECT view_id FROM views WHERE name = 'Big');"
      "UPDATE views SET name = X'4E616DFF6564' WHERE name = 'Named'");
  ASSERT_TRUE(DamageTablePage(path, "view_entries"));
  Scan(path);
  ASSERT_EQ(listed_.size(), 3u);

  Save(listed_[0]);
  EXPECT_EQ(issues_.incomplete,
            std::vector<std::string>{"Some entries of the view or folder are damaged and cannot be read"});
  const std::vector<ItemRecord> named = Save(listed_[1]);
  EXPECT_EQ(listed_[1].name, u"Nam\uFFFDed\\");
  EXPECT_EQ(named.size(), 1u);
  ASSERT_EQ(issues_.incomplete.size(), 1u);
  EXPECT_EQ(issues_.incomplete[0],
            "its name cannot be read whole; it was read with the unreadable bytes replaced");

  EXPECT_TRUE(Save({u"Nowhere\\"}).empty());
  EXPECT_EQ(issues_.not_saved, "the database has no view or folder of that name");
  EXPECT_TRUE(Save(listed_[2]).size() == 1u && issues_.not_saved.empty() && issues_.incomplete.empty());
}

TEST_F(FolderSaverTest, TwoFoldersOfOneNameAreEachSavedOnceIntoFoldersOfTheirOwn) {
  const std::string path = MakeDatabase({Mail("In the first"), Mail("In the second"), Mail("Inbox mail"),
                                         Mail("Calendar only"), Mail("All only")},
                                        {{"Projects", true, {0}},
                                         {"($Inbox)", true, {2}},
                                         {"Projects2", true, {1}},
                                         {"($All)", false, {0, 1, 2, 3, 4}},
                                         {"($Calendar)", false, {3}}});
  // The same name stored as bytes: its own row, read as the same name.
  AlterTestDatabase(path, "UPDATE views SET name = CAST('Projects' AS BLOB) WHERE name = 'Projects2'");
  Scan(path);
  std::vector<std::u16string> names;
  for (const SourceFolder& f : listed_) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Projects\\", u"($Inbox)\\", u"Projects\\", u"($All)\\"}));
  EXPECT_EQ(FoldersNamed(engine_, u"Projects"), (std::vector<SourceFolder>{listed_[0], listed_[2]}));

  const struct {
    std::size_t folder;
    std::u16string output, item;
  } cases[] = {{0, u"Projects\\", u"In the first"},
               {2, u"Projects0\\", u"In the second"},
               {1, u"Inbox\\", u"Inbox mail"}};
  for (const auto& c : cases) {
    EXPECT_EQ(OutputFolderName(engine_, listed_[c.folder]), c.output);
    const std::vector<ItemRecord> outcomes = Save(listed_[c.folder]);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(W(outcomes[0].name), c.item);
  }

  // The documents of "($All)" that no converted folder holds, in its order.
  const std::vector<SourceFolder> converted(listed_.begin(), listed_.begin() + 3);
  EXPECT_EQ(UnfiledDocuments(engine_, converted), (std::vector<LNNOTEID>{ids_[3], ids_[4]}));
  EXPECT_EQ(UnfiledDocuments(engine_, listed_), std::vector<LNNOTEID>{});
  // Saved as a folder of its own name.
  SourceFolder unfiled{u"Unfiled\\"};
  unfiled.unfiled = true;
  EXPECT_EQ(OutputFolderName(engine_, unfiled), u"Unfiled\\");
  Recorder recorder;
  SaveTarget target{nullptr, {}, W(MakeTempFolder("out")) + u"\\", &recorder};
  SaveDocuments(engine_, {ids_[3], ids_[4], 0xFFF0}, target);
  ASSERT_EQ(recorder.outcomes.size(), 3u);
  EXPECT_EQ(W(recorder.outcomes[0].name), u"Calendar only");
  EXPECT_EQ(W(recorder.outcomes[1].name), u"All only");
  EXPECT_EQ(W(recorder.outcomes[2].name), u"(entry 3, note ID 65520)");

  Scan(MakeDatabase({Mail("x")}, {{"($Inbox)", true, {0}}}));
  EXPECT_EQ(UnfiledDocuments(engine_, listed_), std::nullopt);  // no "($All)": nothing to count
}

// A folder split in two parts, saved later part first into one output folder: each item gets
// the name, default name and attachment folder of a walk of the whole folder.
TEST_F(FolderSaverTest, APartOfAFolderNamesItsItemsAsAWalkOfTheWholeFolder) {
  NsfNote budget = Mail("Budget");
  budget.attachments = {{"plan.txt", "plan"}};
  NsfNote unnamed;
  unnamed.items = {TextItem("From", {"Ann Lee"})};
  NsfNote task = unnamed;
  task.items.push_back(DateItem("DueDate", {"2009-01-02"}));
  Scan(MakeDatabase({budget, unnamed, task}, {{"F", true, {0, 1, 0, 1, 2, 0}}}));
  ResetDefaultNameCounters();
  TheDefaultNameCounters().email = 9;  // what other folders of the worker took

  const std::string dir = MakeTempFolder("out");
  const std::u16string out = W(dir) + u"\\";
  const auto save = [&](long first, long end) {
    Recorder recorder;
    SaveTarget target{nullptr, {}, out, &recorder};
    SourceFolder part = listed_.at(0);
    part.entries = {first, end};
    EXPECT_EQ(SaveViewFolder(engine_, part, target), 1);
    std::vector<std::string> got;
    for (const ItemRecord& o : recorder.outcomes)
      got.push_back(std::to_string(o.key.entry) + " " + o.name + " " +
                    o.attachment_folder.substr(o.attachment_folder.find_last_of('/') + 1));
    return got;
  };
  EXPECT_EQ(save(2, -1), (std::vector<std::string>{"3 Budget BudgetAttachments0", "4 EmailName1 ",
                                                   "5 TaskName0 ", "6 Budget BudgetAttachments1"}));
  EXPECT_EQ(TheDefaultNameCounters().email, 9u) << "the worker's own count goes on after the part";
  EXPECT_EQ(save(0, 2), (std::vector<std::string>{"1 Budget BudgetAttachments", "2 EmailName0 "}));
  EXPECT_EQ(ReadFile(dir + "/BudgetAttachments1/plan.txt"), "plan");
  // A part past the folder's end saves nothing, and leaves no name reserved.
  EXPECT_TRUE(save(7, -1).empty());
  EXPECT_FALSE(NameReserved(out + u"Budget0.pdf"));
  EXPECT_EQ(AttachmentFolderPath(out, u"Budget"), out + u"BudgetAttachments2");
}

}  // namespace
}  // namespace ostrel::test
