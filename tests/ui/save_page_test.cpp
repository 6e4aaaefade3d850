// Page 2, the saving step: the run on its worker thread as the page shows it, stop with the
// pause gate, the completion dialog, the close guard while running, and the page's keys.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <thread>

#include "ui/pages/run_texts.h"
#include "platform/os/text.h"
#include "support/test_env.h"
#include "ui/dialogs/long_path_dialog.h"
#include "ui/pages/save_view.h"
#include "ui/widgets/text_progress_bar.h"
#include "ui/wizard_host.h"
#include "wizard_harness.h"

namespace ostrel::ui {
namespace {

using test::MessageTexts;

class SavePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start hands back the frame the tests drive; a null frame fails SetUp before the page is
    // looked up.
    frame = wizard.Start();
    ASSERT_NE(frame, nullptr);
    frame->resize(1000, 700);
    page = frame->Host()->SavePage();
  }
  // Shows page 2 with the saving mode dialog answered by choose (OK after it), and waits for
  // the worker to start.
  void StartRun(std::function<void(QDialog&)> choose = [](QDialog&) {}) {
    // The action runs choose first, so it can change the saving mode dialog's buttons before OK
    // accepts it; the default choose leaves the dialog as it opened.
    wizard.runner.actions.push_back([choose](QDialog& d) {
      choose(d);
      test::ClickOk()(d);
    });
    // Moving on from page 1 opens the saving mode dialog, which the queued action answers.
    frame->ShowNextPage(1);
    // The helper returns only once the worker thread is up, so the test body can treat the run as
    // in progress.
    ASSERT_TRUE(test::WaitUntil([&] { return page->WorkerRunning(); }));
  }
  // Both the page's worker and the frame's running state must be clear, so the run counts as over
  // from both sides.
  bool WaitForEnd() {
    return test::WaitUntil([&] { return !page->WorkerRunning() && !frame->Running(); });
  }
  // Each top-level status row is collected as its three column texts, so the whole list can be
  // compared at once.
  std::vector<QStringList> StatusRows() {
    std::vector<QStringList> rows;
    for (int i = 0; i < page->StatusList()->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = page->StatusList()->topLevelItem(i);
      rows.push_back({item->text(0), item->text(1), item->text(2)});
    }
    return rows;
  }

  // The harness owns the frame and the scripted runner and dialogs that answer for the user and
  // record what was shown, asked and opened.
  test::WizardHarness wizard;
  CMainFrame* frame = nullptr;
  C3MeskSaveNsfToPst* page = nullptr;
};

// No action is queued, so the saving mode dialog closes without OK, and the page must stay idle
// with navigation shown and no caption.
TEST_F(SavePageTest, CancellingTheSavingModeStartsNoRun) {
  frame->ShowNextPage(1);
  EXPECT_EQ(wizard.runner.shown, std::vector<QString>{QStringLiteral("Saving Mode Selection")});
  // The predicate never holds, so this only lets events run for 2300 ms, giving a delayed start
  // time to show before the checks that no run began.
  test::WaitUntil([] { return false; }, 2300);
  EXPECT_EQ(wizard.runs_made, 0);
  EXPECT_FALSE(frame->Running());
  EXPECT_FALSE(page->Button(StepButton::Stop)->isVisibleTo(page));
  EXPECT_TRUE(page->Button(StepButton::Next)->isVisibleTo(page));
  EXPECT_FALSE(page->CaptionLine()->isVisibleTo(page));
}

// The body plays a whole run through RunView and blocks on release midway, so the page can be
// inspected mid-run before the body finishes with the completion dialog.
TEST_F(SavePageTest, TheRunShowsItsProgressStatusesAndCompletionOnThePage) {
  std::atomic<bool> release{false};
  // These calls come from the worker thread, so the test waits for the caption before reading
  // anything the page shows.
  wizard.run_body = [&](RunView& view, const std::atomic<bool>&) {
    view.ShowRunButtons(true);
    view.SetStepNumber(3);
    view.ShowStatusList(true);
    view.ClearStatusRows();
    view.AddStatusRow(u"/m/a.nsf", kStatusPending, u"");
    view.AddStatusRow(u"mail/b.nsf", kStatusPending, u"Hub");
    view.SetStatus(0, kStatusProcessing);
    view.ShowBar(RunBar::Folder, true);
    view.Bar(RunBar::Folder).SetPos(33);
    view.Bar(RunBar::Folder).SetText(u"Saving Folder 1 of 3 ...");
    // Only the final position is checked, so after a burst of updates the bar must show the last
    // one, 100.
    for (int i = 0; i <= 100; ++i) view.Bar(RunBar::Item).SetPos(i);
    view.SetCaption(u"Saving Folder Inbox...");
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    view.SetStatus(0, kStatusCompleted);
    view.SetCaption(kCaptionComplete);
    view.ShowStatusList(false);
    view.ShowCompletion(kCompletionTitleComplete, u"/out\\ConvertedItems", {});
    view.ShowRunButtons(false);
  };
  // The third radio button is expected to give SavingMode::RtfBest, which is checked on both the
  // engine and the frame's inputs.
  StartRun([](QDialog& d) { d.findChildren<QRadioButton*>()[2]->click(); });
  EXPECT_EQ(frame->Engine().GetSavingMode(), SavingMode::RtfBest);
  EXPECT_EQ(frame->Inputs().saving_mode, SavingMode::RtfBest);
  EXPECT_FALSE(frame->Engine().StopRequested());
  EXPECT_TRUE(frame->Running());

  // The caption is the last thing set before the pause, so once it shows, the rows and bars set
  // earlier are expected in place too.
  ASSERT_TRUE(test::WaitUntil(
      [&] { return page->CaptionLine()->text() == QStringLiteral("Saving Folder Inbox..."); }));
  EXPECT_EQ(StatusRows(),
            (std::vector<QStringList>{{"/m/a.nsf", "Processing...", ""}, {"mail/b.nsf", "Pending", "Hub"}}));
  // The label is the percentage followed by the text: position 33 with "Saving Folder 1 of 3 ..."
  // reads "33% Saving Folder 1 of 3 ...".
  EXPECT_EQ(page->BarOf(RunBar::Folder)->Label(), QStringLiteral("33% Saving Folder 1 of 3 ..."));
  EXPECT_EQ(page->BarOf(RunBar::Item)->Pos(), 100);
  EXPECT_TRUE(page->Button(StepButton::Stop)->isVisibleTo(page));
  EXPECT_FALSE(page->Button(StepButton::Exit)->isVisibleTo(page));
  EXPECT_EQ(frame->CurrentStepNumber(), 3);
  // While the run goes on, close is refused and the user is told to stop first; that is the only
  // message recorded.
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{u"Please stop the current saving process and then exit."});

  QString link;
  // This action handles the completion dialog: it records the link label with zero-width spaces
  // (U+200B) removed, activates the link, then presses OK.
  wizard.runner.actions.push_back([&](QDialog& d) {
    link = d.findChildren<QLabel*>().back()->text().remove(QChar(0x200b));
    emit d.findChildren<QLabel*>().back()->linkActivated(QStringLiteral("link"));
    test::ClickOk()(d);
  });
  // Releasing the body lets it finish, which raises the completion dialog handled by the action
  // above.
  release = true;
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(wizard.runner.shown.back(), QStringLiteral("Saving Complete"));
  // The backslash in the path the body passed appears as a forward slash, both in the link shown
  // and in the folder opened.
  EXPECT_EQ(link, QStringLiteral("<a href=\"link\" style=\"color: #0000cc\">/out/ConvertedItems</a>"));
  EXPECT_EQ(wizard.dialogs.opened_folders, std::vector<std::u16string>{u"/out/ConvertedItems"});
  EXPECT_EQ(page->CaptionLine()->text(),
            QStringLiteral("Saving Complete , Click Next button to convert another file or "
                           "click Exit button to close the software"));
  EXPECT_EQ(StatusRows()[0][1], QStringLiteral("Process Completed"));
  EXPECT_FALSE(page->StatusList()->isVisibleTo(page));
  EXPECT_FALSE(page->Button(StepButton::Stop)->isVisibleTo(page));
  // After the run, Stop is hidden and Next, Back and Exit are all shown again.
  for (StepButton id : {StepButton::Next, StepButton::Back, StepButton::Exit})
    EXPECT_TRUE(page->Button(id)->isVisibleTo(page));
}

// The body counts up until stop is set; on_ask measures how far the count moves during each
// question, so a rise beyond one call in flight shows the worker was not held at its gate.
TEST_F(SavePageTest, StopAsksWhileTheWorkerWaitsAndOnlyYesStopsIt) {
  std::atomic<int> progress{0};
  std::atomic<bool> stop_seen{false};
  wizard.run_body = [&](RunView& view, const std::atomic<bool>& stop) {
    while (!stop) {
      view.Bar(RunBar::Item).SetPos(++progress % 100);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop_seen = true;
    view.ShowRunButtons(false);
  };
  bool worker_moved_while_asked = false;
  wizard.dialogs.on_ask = [&] {
    const int before = progress.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (progress.load() > before + 1) worker_moved_while_asked = true;  // one call may be under way
  };
  // Answers are used in order: the Stop button gets No and the T key gets Yes.
  wizard.dialogs.answers = {Answer::No, Answer::Yes};
  StartRun();
  ASSERT_TRUE(test::WaitUntil([&] { return progress.load() > 10; }));

  page->Button(StepButton::Stop)->click();  // No
  EXPECT_FALSE(page->PageStopFlag());
  const int after_no = progress.load();
  // After No the stop flag stays clear and the count must keep rising by more than ten.
  ASSERT_TRUE(test::WaitUntil([&] { return progress.load() > after_no + 10; })) << "No goes on";

  QTest::keyClick(frame, Qt::Key_T);  // the hot key: Yes
  EXPECT_TRUE(page->PageStopFlag());
  // Yes sets both the page's flag and the engine's stop request; the body then sees stop, records
  // it and hides its run buttons.
  EXPECT_TRUE(frame->Engine().StopRequested());
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(stop_seen);
  EXPECT_FALSE(worker_moved_while_asked) << "the worker must wait at its gate while the user is asked";
  // Both routes ask the same question, so it is recorded twice.
  EXPECT_EQ(wizard.dialogs.questions,
            (std::vector<std::u16string>{u"Are you sure you want to stop the saving process ?",
                                         u"Are you sure you want to stop the saving process ?"}));
}

// AskPathTooLong is called from the worker and blocks until the long-path dialog is answered; the
// queued action fills in a real temp folder and a shorter name.
TEST_F(SavePageTest, TheLongPathPromptAnswersTheWorker) {
  const std::string out = ostrel::test::MakeTempFolder();
  std::optional<NewDestination> answer;
  std::atomic<bool> done{false};
  wizard.run_body = [&](RunView& view, const std::atomic<bool>&) {
    answer = view.AskPathTooLong(u"Projects\\2009\\");
    done = true;
  };
  wizard.runner.actions.push_back([&](QDialog& d) {
    auto* dialog = static_cast<CLongPathDlg*>(&d);
    dialog->FolderField()->setText(QString::fromStdString(out));
    dialog->FileNameField()->setText(QStringLiteral("Shorter"));
    test::ClickOk()(d);
  });
  // push_front puts the saving mode OK ahead of the long-path action, because the saving mode
  // dialog opens first.
  wizard.runner.actions.push_front([](QDialog& d) { test::ClickOk()(d); });  // saving mode first
  frame->ShowNextPage(1);
  ASSERT_TRUE(test::WaitUntil([&] { return done.load(); }));
  ASSERT_TRUE(answer.has_value());
  // The folder comes back in UTF-16, so it is compared with the UTF-8 temp path after conversion.
  EXPECT_EQ(answer->folder_path, Utf8ToUtf16(out));
  EXPECT_EQ(answer->file_name, u"Shorter");
  ASSERT_TRUE(WaitForEnd());
}

// Resetting the harness frame destroys the window while the body loops; stop_seen being true right
// after the reset shows that destruction set the stop flag and waited for the worker to leave.
TEST_F(SavePageTest, ClosingTheWindowStopsARunningWorkerAndWaitsForIt) {
  std::atomic<bool> stop_seen{false};
  wizard.run_body = [&](RunView& view, const std::atomic<bool>& stop) {
    while (!stop) view.Bar(RunBar::Body).SetPos(50);
    view.SetCaption(u"after the stop");  // dropped: the page is gone
    stop_seen = true;
  };
  StartRun();
  wizard.frame.reset();
  EXPECT_TRUE(stop_seen.load());
}

// With the saving mode cancelled no run starts, so the arrow keys, Tab and Return act on the
// navigation buttons.
TEST_F(SavePageTest, KeysMoveTheFocusAndTAsksToStopWithoutARun) {
  frame->ShowNextPage(1);  // saving mode cancelled: navigation shown
  QTest::keyClick(frame, Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), page->Button(StepButton::Back));
  QTest::keyClick(frame, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), page->Button(StepButton::Next));
  QTest::keyClick(frame, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), page->Button(StepButton::Exit));
  QTest::keyClick(frame, Qt::Key_Return);  // nothing on Exit
  // Return on Exit does nothing, so the host stays on page 2 (index 2).
  EXPECT_EQ(frame->Host()->CurrentIndex(), 2);
  QTest::keyClick(frame, Qt::Key_Tab);
  QTest::keyClick(frame, Qt::Key_Return);  // Back of a single-source run: page 1
  EXPECT_EQ(frame->Host()->CurrentIndex(), 1);

  // Back on page 2 with no worker, Alt+T still asks the stop question, and Yes still sets both
  // stop flags.
  frame->ShowNextPage(1);
  wizard.dialogs.answers = {Answer::Yes};
  QTest::keyClick(frame, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(wizard.dialogs.questions,
            std::vector<std::u16string>{u"Are you sure you want to stop the saving process ?"});
  EXPECT_TRUE(page->PageStopFlag());
  EXPECT_TRUE(frame->Engine().StopRequested());
}

}  // namespace
}  // namespace ostrel::ui
