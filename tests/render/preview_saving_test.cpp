// Saving rows of the preview's item list: item names and the preview's default-name counter,
// attachment folders, the progress bar and Stop. (The PDFs themselves are checked through the
// real chain by the GUI tests of the preview page.)
#include "render/preview_saving.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "naming/default_names.h"
#include "support/default_name_reset.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

class Outcomes : public ItemOutcomeSink {
 public:
  void ItemSaved(const ItemRecord& outcome) override { names.push_back(W(outcome.name)); }
  std::vector<std::u16string> names;
};

class Progress : public PreviewSaveProgress {
 public:
  // Stop is found pressed on the stop_before-th query: with 3, the first two queries answer no and
  // the third answers yes. With 0, the && ends early and asked never grows.
  bool StopRequested() override { return stop_before && ++asked >= stop_before; }
  void SetPos(int pos) override { positions.push_back(pos); }
  int stop_before = 0;  // 1-based item before which Stop is found pressed; 0 never
  int asked = 0;
  std::vector<int> positions;
};

class PreviewSavingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Resetting the default-name counters makes each test's default names start from 0, as the
    // expected names assume.
    ResetDefaultNameCounters();
    out_ = MakeTempFolder("out");
    target_.output_folder = W(out_) + u"\\";
    target_.outcomes = &outcomes_;
  }
  void Open(const std::vector<NsfNote>& notes) {
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(notes.size()); ++i) all.push_back(i);
    // Every note goes into one ($Inbox) folder in the given order; Row later finds a note's id in
    // ids_ by this same index.
    const std::string path = MakeDatabase(notes, {{"($Inbox)", true, all}});
    std::vector<std::u16string> folders;
    // An ASSERT in this void helper ends only the helper, so the calling test goes on even if the
    // scan failed.
    ASSERT_EQ(engine_.ScanMailbox(W(path), u"", folders, true), 1);
  }
  PreviewSaveRow Row(int note, std::u16string subject = u"", std::u16string from = u"",
                     std::u16string attachment = u"") {
    return {ids_[static_cast<std::size_t>(note)], std::move(from), std::move(subject), std::move(attachment)};
  }
  PreviewSaveResult Save(const std::vector<PreviewSaveRow>& rows) {
    return SavePreviewItems(EnginePreviewContext(engine_, nullptr), rows, target_, progress_);
  }

  std::string out_;
  SaveTarget target_;
  Outcomes outcomes_;
  Progress progress_;
};

const NsfNote kMail = Note({TextItem("Body", {"text"})});
const NsfNote kTask = Note({DateItem("DueDate", {"2009-03-09"})});
const NsfNote kContact = Note({TextItem("FirstName", {"Ann"})});

TEST_F(PreviewSavingTest, NamesFromTheRowOrOneSharedDefaultCounter) {
  Open({kMail, kMail, kTask, kContact, kContact, kMail});
  const PreviewSaveResult result =
      Save({Row(0), Row(1), Row(2), Row(3, u"", u"From : x\r\nFull Name : Ann Lee\r\nName Helper : \r\n"),
            Row(4, u"", u"From : x\r\n"), Row(5, u"Budget 2009")});
  EXPECT_FALSE(result.aborted);
  EXPECT_EQ(result.begun, 6);
  // Only rows that need a default name take the counter, and it is shared across kinds. Rows 0 to
  // 2 take 0, 1 and 2; row 3 is named from its "Full Name : " line; row 4 takes 3; row 5 uses its
  // subject.
  EXPECT_EQ(outcomes_.names, (std::vector<std::u16string>{u"EmailName0", u"EmailName1", u"TaskName2",
                                                          u"Ann Lee", u"ContectName3", u"Budget 2009"}));
  // Each position is the share of rows done, in percent, rounded down: 1 of 6 gives 16, and 4 of 6
  // gives 66.
  EXPECT_EQ(progress_.positions, (std::vector<int>{16, 33, 50, 66, 83, 100}));
}

TEST_F(PreviewSavingTest, ARowThatNoLongerOpensStillGetsADefaultName) {
  Open({kMail});
  // An id 400 past the only note opens nothing, yet the row is still reported, with a name from
  // the counter.
  Save({{ids_[0] + 400, u"", u"", u""}});
  EXPECT_EQ(outcomes_.names, std::vector<std::u16string>{u"NsfItemName0"});
}

TEST_F(PreviewSavingTest, AttachmentsGoIntoTheirItemsFolderMadeUnique) {
  NsfNote mail = kMail;
  mail.attachments = {{"plan.txt", "phase 1\n"}, {"a:b.txt", "odd"}};
  Open({mail});
  const std::u16string attachment = u"plan.txt Size :8 , a:b.txt Size :3 ";
  // The attachment text names each file with its size. Saving the same row twice finds
  // BudgetAttachments taken, so the second copy goes to BudgetAttachments0.
  Save({Row(0, u"Budget", u"", attachment), Row(0, u"Budget", u"", attachment)});
  EXPECT_EQ(ReadFile(out_ + "/BudgetAttachments/plan.txt"), "phase 1\n");
  EXPECT_EQ(ReadFile(out_ + "/BudgetAttachments0/plan.txt"), "phase 1\n");
  // Both files are saved in the folder, the one named a:b.txt under whatever name the saver gives
  // it, so the folder has exactly two entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_ + "/BudgetAttachments"),
                          std::filesystem::directory_iterator()),
            2);
  // A row without attachment text makes no folder.
  Save({Row(0, u"Other")});
  EXPECT_FALSE(FileExists(out_ + "/OtherAttachments"));
}

TEST_F(PreviewSavingTest, StopEndsTheSavingBeforeTheNextItem) {
  Open({kMail, kMail, kMail, kMail});
  progress_.stop_before = 3;
  const PreviewSaveResult result = Save({Row(0, u"a"), Row(1, u"b"), Row(2, u"c"), Row(3, u"d")});
  EXPECT_TRUE(result.aborted);
  EXPECT_EQ(result.begun, 2);
  EXPECT_EQ(outcomes_.names, (std::vector<std::u16string>{u"a", u"b"}));
  // Stop is asked about before each item, so a and b are saved and the third query stops the run
  // before c; the positions show 1 and 2 of 4 rows.
  EXPECT_EQ(progress_.positions, (std::vector<int>{25, 50}));
}

}  // namespace
}  // namespace ostrel::test
