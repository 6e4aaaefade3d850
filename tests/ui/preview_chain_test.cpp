// Page 1 through the real print chain: Export of the ticked folders runs the conversion of
// exactly those folders; Save Selected and Save All write PDFs and attachments; Stop during
// Save All ends after the item in hand and leaves only whole PDFs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <filesystem>

#include "e2e_support.h"
#include "platform/os/text.h"
#include "preview_fixture.h"
#include "support/test_env.h"
#include "ui/dialogs/destination_dialog.h"
#include "ui/widgets/folder_tree.h"
#include "ui/widgets/item_grid.h"
#include "ui/dialogs/saving_mode_dialog.h"
#include "ui/pages/save_view.h"
#include "ui/dialogs/saving_progress_window.h"
#include "ui/wizard_host.h"
#include "ui/pages/wizard_run.h"

namespace ostrel::ui::test {
namespace {

namespace fs = std::filesystem;

// The setup installs the printer, points OSTREL_RTFPRINT at the rtfprint binary and makes a
// temporary destination. It gives the wizard a conversion run factory built on the ostrelconv
// binary and opens the "sample" mailbox. Each test queues its dialog answers in the order its run
// opens the dialogs.
class ChainTest : public PreviewPageTest {
 protected:
  void SetUp() override {
    e2e::InstallPrinter();
    ::setenv("OSTREL_RTFPRINT", ostrel::test::BinPath("rtfprint").c_str(), 1);
    dest_ = ostrel::test::MakeTempFolder("pdf");
    // Export runs the wizard's own conversion run, with its worker processes.
    wizard.factory = ConversionRunFactory(ostrel::test::BinPath("ostrelconv"));
    Open("sample");
  }
  // The destination dialog answered with dest_ (its "..." button, then OK).
  void ChooseDestination() {
    // The folder the picker opened by the Browse click returns.
    wizard.dialogs.folder_choices.push_back(Utf8ToUtf16(dest_));
    wizard.runner.actions.push_back([](QDialog& d) {
      static_cast<CDestinationDlg&>(d).BrowseButton()->click();
      ClickOk()(d);
    });
  }
  void ChooseMode(int button) {
    wizard.runner.actions.push_back([button](QDialog& d) {
      auto& mode = static_cast<CSavingModeDlg&>(d);
      (button == 0 ? mode.TextButton() : button == 1 ? mode.RtfLowButton() : mode.RtfBestButton())->click();
      ClickOk()(d);
    });
  }
  // The selection is cleared first, so only the given rows end up selected, each picked through
  // its column-0 index.
  void SelectRows(const std::vector<int>& rows) {
    CItemGrid* grid = page->ItemList();
    grid->clearSelection();
    for (int row : rows)
      grid->selectionModel()->select(grid->Model()->index(row, 0), QItemSelectionModel::Select);
  }
  // Paths below ConvertedItems, where folder entries end in "/".
  std::set<std::string> Output() const { return e2e::TreeBelow(dest_ + "/ConvertedItems"); }

  std::string dest_;
};

TEST_F(ChainTest, ExportConvertsExactlyTheTickedFolders) {
  ClickCheck(Node(u"Projects\\"));
  ChooseDestination();
  wizard.runner.actions.push_back(ClickOk());  // PDF settings
  ChooseMode(0);
  wizard.runner.actions.push_back(ClickOk());  // completion
  page->Button(StepButton::Next)->click();
  std::vector<std::u16string> names;
  for (const SourceFolder& folder : frame->Inputs().folder_list) names.push_back(folder.name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Projects\\", u"Projects\\2009\\"}));
  C3MeskSaveNsfToPst* saving = frame->Host()->SavePage();
  // This waits for the worker to start before waiting for it to stop. Otherwise the second wait
  // could pass before the run had begun.
  ASSERT_TRUE(WaitUntil([&] { return saving->WorkerRunning(); }));
  ASSERT_TRUE(WaitUntil([&] { return !saving->WorkerRunning() && !frame->Running(); }, 120000));
  // Attachments go into a folder named after the item with "Attachments" appended, placed beside
  // its PDF.
  EXPECT_EQ(Output(), (std::set<std::string>{"Projects/", "Projects/Project plan.pdf",
                                             "Projects/Project planAttachments/",
                                             "Projects/Project planAttachments/plan.txt", "Projects/2009/",
                                             "Projects/2009/Project archive 2009.pdf"}));
  EXPECT_NE(e2e::PdfText(dest_ + "/ConvertedItems/Projects/Project plan.pdf").find("Project plan"),
            std::string::npos);
}

TEST_F(ChainTest, SaveSelectedWritesThePdfsOfTheSelectedRowsAndTheirAttachments) {
  OpenFolder(u"($Inbox)\\");
  SelectRows({RowOf(u"Budget 2009 first draft"), RowOf(u"Quarterly report figures")});
  ChooseDestination();
  ChooseMode(0);
  wizard.runner.actions.push_back(ClickOk());  // PDF settings
  page->SaveSelectedButton()->click();
  EXPECT_TRUE(page->SavingProgress()->isVisible());
  // The progress window and the frame's running state must both show while the save is under way.
  EXPECT_TRUE(frame->Running()) << "the close guard holds while items are saved";
  ASSERT_TRUE(WaitIdle(120000));
  EXPECT_EQ(Output(), (std::set<std::string>{"Budget 2009 first draft.pdf", "Quarterly report figures.pdf",
                                             "Quarterly report figuresAttachments/",
                                             "Quarterly report figuresAttachments/figures.csv"}));
  const std::string budget = e2e::PdfText(dest_ + "/ConvertedItems/Budget 2009 first draft.pdf");
  EXPECT_NE(budget.find("Budget 2009 first draft"), std::string::npos) << budget;
  EXPECT_NE(budget.find("Bo Yu"), std::string::npos) << budget;
  EXPECT_NE(budget.find("Deadline budget please client meeting"), std::string::npos) << budget;
  // The attachment is written byte for byte, CR LF line ends included.
  EXPECT_EQ(ostrel::test::ReadFile(dest_ + "/ConvertedItems/Quarterly report figuresAttachments/figures.csv"),
            "Quarter,Revenue\r\nQ1,1200\r\nQ2,1350\r\n");
  EXPECT_EQ(wizard.runner.shown.back(), QStringLiteral("Saving Complete"));
  EXPECT_FALSE(page->SavingProgress()->isVisible());
  EXPECT_FALSE(frame->Running());
  EXPECT_TRUE(page->ControlsEnabled());
}

TEST_F(ChainTest, SaveAllInRtfKeepsABodyStoredAsText) {
  OpenFolder(u"($Drafts)\\");
  ChooseDestination();
  // Mode 2 is RTF best. The draft's body is stored as text and must still reach the PDF.
  ChooseMode(2);
  wizard.runner.actions.push_back(ClickOk());
  page->SaveAllButton()->click();
  ASSERT_TRUE(WaitIdle(120000));
  ASSERT_EQ(Output(), std::set<std::string>{"Draft_ review notes.pdf"});
  const std::string text = e2e::PdfText(dest_ + "/ConvertedItems/Draft_ review notes.pdf");
  EXPECT_NE(text.find("Notes for the next review (unfinished)."), std::string::npos) << text;
}

TEST_F(ChainTest, StopDuringSaveAllEndsAfterTheItemInHand) {
  OpenFolder(u"($All)\\");
  const int rows = page->ItemList()->RowCount();
  ASSERT_GT(rows, 5);
  ChooseDestination();
  ChooseMode(0);
  wizard.runner.actions.push_back(ClickOk());
  page->SaveAllButton()->click();
  // A bar value above 0 means saving has begun, so Stop lands in the middle of the run.
  ASSERT_TRUE(WaitUntil([&] { return page->SavingProgress()->Bar()->value() > 0; }, 120000));
  // The Yes answer is queued for the stop confirmation that Stop raises.
  wizard.dialogs.answers = {Answer::Yes};
  page->SavingProgress()->StopButton()->click();
  EXPECT_FALSE(page->SavingProgress()->isVisible()) << "hidden at once";
  ASSERT_TRUE(WaitIdle(120000));
  EXPECT_EQ(wizard.dialogs.questions.back(), u"Are you sure, you want stop the saving files ?");
  EXPECT_EQ(wizard.runner.shown.back(), QStringLiteral("Process aborted by user"));

  int pdfs = 0;
  for (const std::string& file : Output()) {
    // Entries not ending in ".pdf", which include folders and attachments, are skipped.
    if (file.size() < 4 || file.substr(file.size() - 4) != ".pdf") continue;
    ++pdfs;
    int rc = -1;
    ostrel::test::RunCapture(
        "qpdf --check " + e2e::Quote(dest_ + "/ConvertedItems/" + file) + " >/dev/null 2>&1", &rc);
    EXPECT_EQ(rc, 0) << file << " is whole";
  }
  EXPECT_GE(pdfs, 1);
  // At least one PDF was finished, and fewer PDFs than rows shows the run really stopped early.
  EXPECT_LT(pdfs, rows);
  // No temporary PDF file is left in the output.
  EXPECT_EQ(Output().count("TempPdfFile"), 0u);
}

}  // namespace
}  // namespace ostrel::ui::test
