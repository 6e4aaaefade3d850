// The progress bar, the wait and saving progress windows, and the link dialogs.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "ui/dialogs/about_box.h"
#include "ui/dialogs/completion_dialog.h"
#include "ui/dialogs/ghostscript_dialog.h"
#include "ui/dialogs/saving_progress_window.h"
#include "ui/widgets/text_progress_bar.h"
#include "ui/dialogs/wait_window.h"
#include "wizard_harness.h"

namespace ostrel::ui {
namespace {

// The percentage is the position over the range: 50 in 0..200 gives 25%, and an empty range gives
// 0%; an empty text still leaves the space after the percent sign.
TEST(TextProgressBar, DrawsThePercentFollowedByItsText) {
  const struct {
    int upper;
    int pos;
    QString text;
    QString label;
  } cases[] = {
      {100, 33, QStringLiteral("Saving Folder 1 of 3 ..."), QStringLiteral("33% Saving Folder 1 of 3 ...")},
      {100, 100, QString(), QStringLiteral("100% ")},
      {200, 50, QStringLiteral("x"), QStringLiteral("25% x")},
      {0, 5, QStringLiteral("x"), QStringLiteral("0% x")},
  };
  for (const auto& c : cases) {
    CTextProgressCtrl bar;
    bar.SetRange(0, c.upper);
    bar.SetPos(c.pos);
    bar.SetText(c.text);
    EXPECT_EQ(bar.Label(), c.label);
    // Grabbing a sized bar makes it paint, so the drawing code runs for each case.
    bar.resize(300, 20);
    EXPECT_FALSE(bar.grab().isNull());
  }
}

// The window tracks whether the scan showed it: shown through ShowScanProgress it stays up, while
// a plain show is undone within about half a second.
TEST(WaitWindow, ShowsWhileTheScanSaysSoAndAsksThePageToStop) {
  CWaitDlg wait;
  std::vector<int> stops;
  QObject::connect(&wait, &CWaitDlg::StopRequested, [&] { stops.push_back(1); });
  wait.ShowScanProgress(QStringLiteral("Scanning"));
  EXPECT_TRUE(wait.isVisible());
  EXPECT_TRUE(wait.ShownFlag());
  EXPECT_EQ(wait.LineText(), QStringLiteral("Please wait..."));
  EXPECT_EQ(wait.Bar()->Pos(), 0);
  EXPECT_EQ(wait.Bar()->Text(), QStringLiteral("Scanning"));
  EXPECT_EQ(wait.StopButton()->toolTip(), QStringLiteral("Stop current processing."));
  wait.SetLineText(QStringLiteral("Folder 3 of 9"));
  // Stop emits StopRequested once and does not close the window itself.
  wait.StopButton()->click();
  EXPECT_EQ(stops.size(), 1u);
  // Events run for 700 ms, longer than the half second in which a window not shown by the scan
  // would be hidden.
  test::WaitUntil([] { return false; }, 700);
  EXPECT_TRUE(wait.isVisible()) << "a window shown by the scan stays";

  wait.HideScanProgress();
  EXPECT_FALSE(wait.isVisible());
  // Hiding the window sets the bar to 100.
  EXPECT_EQ(wait.Bar()->Pos(), 100);
  wait.show();  // not through the scan: gone within half a second
  EXPECT_TRUE(test::WaitUntil([&] { return !wait.isVisible(); }, 1500));
}

// The two questions are answered No, then Yes: No leaves the window shown and the flag clear, and
// Yes hides the window and sets the stop flag.
TEST(SavingProgressWindow, StopAsksAndYesHidesTheWindowWithTheStopFlagSet) {
  ScriptedDialogs dialogs;
  dialogs.answers = {Answer::No, Answer::Yes};
  CSavingProgressDlg window(dialogs);
  window.ShowProgress();
  window.SetPos(40);
  EXPECT_EQ(window.Bar()->value(), 40);
  window.StopButton()->click();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.StopFlag());
  window.StopButton()->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.StopFlag());
  EXPECT_EQ(dialogs.questions,
            (std::vector<std::u16string>{u"Are you sure, you want stop the saving files ?",
                                         u"Are you sure, you want stop the saving files ?"}));
  // ShowProgress resets the bar to 0 and clears the flag; HideProgress sets the bar to 100 and
  // sets the flag.
  window.ShowProgress();
  EXPECT_EQ(window.Bar()->value(), 0);
  EXPECT_FALSE(window.StopFlag());
  window.HideProgress();
  EXPECT_EQ(window.Bar()->value(), 100);
  EXPECT_TRUE(window.StopFlag());
}

// Each link's href is the fixed text "link", and each dialog passes its own target to the dialogs
// interface, which records the opened folders and URLs.
TEST(LinkDialogs, LinksOpenTheirTargetsThroughTheDialogsInterface) {
  ScriptedDialogs dialogs;
  CCompletionDlg completion(QStringLiteral("Saving Complete"), QStringLiteral("/out/ConvertedItems"),
                            dialogs);
  EXPECT_EQ(completion.windowTitle(), QStringLiteral("Saving Complete"));
  EXPECT_EQ(completion.Link()->text().remove(QChar(0x200b)),
            QStringLiteral("<a href=\"link\" style=\"color: #0000cc\">/out/ConvertedItems</a>"));
  emit completion.Link()->linkActivated(QStringLiteral("link"));
  EXPECT_EQ(dialogs.opened_folders, std::vector<std::u16string>{u"/out/ConvertedItems"});

  CGhostscriptDlg ghostscript(dialogs);
  emit ghostscript.Link()->linkActivated(QStringLiteral("link"));
  CAboutDlg about(dialogs);
  emit about.PageLink()->linkActivated(QStringLiteral("link"));
  emit about.SupportLink()->linkActivated(QStringLiteral("link"));
  EXPECT_EQ(dialogs.opened_urls, (std::vector<std::u16string>{u"https://ghostscript.com/releases/gsdnld.html",
                                                              u"https://ostrel.example.org/",
                                                              u"mailto:support@ostrel.example.org"}));
}

}  // namespace
}  // namespace ostrel::ui
