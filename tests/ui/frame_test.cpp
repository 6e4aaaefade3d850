// The main frame: start-up, command bars, close guard, help, key filter and navigation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <filesystem>

#include "platform/os/process.h"
#include "support/test_env.h"
#include "platform/os/text.h"
#include "ui/app_profile.h"
#include "ui/help.h"
#include "ui/pages/folder_tree_view.h"
#include "ui/product.h"
#include "ui/pages/save_view.h"
#include "ui/dialogs/wait_window.h"
#include "ui/pages/welcome_view.h"
#include "ui/wizard_host.h"
#include "ui/widgets/step_panel.h"
#include "ui/wizard_start.h"
#include "wizard_harness.h"

namespace ostrel::ui {
namespace {

using test::MessageTexts;
using test::WizardHarness;

QStringList Captions(const QList<QAction*>& actions) {
  QStringList captions;
  for (QAction* a : actions)
    if (!a->isSeparator()) captions << a->text();
  return captions;
}

TEST(MainFrame, StartsOnTheSourceListWithTheCommandBarsOfTheDesign) {
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Ostrel " OSTREL_TEST_VERSION));
  EXPECT_EQ(frame->minimumSize(), QSize(750, 400));
  EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
  EXPECT_EQ(frame->Host()->CurrentIndex(), 0);
  EXPECT_EQ(frame->CurrentStepNumber(), 1);
  EXPECT_TRUE(frame->CommandAction(ID_ADVANCE_SETTINGS)->isEnabled());

  const QList<QAction*> menus = frame->menuBar()->actions();
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(Captions(menus[0]->menu()->actions()),
            (QStringList{"&Add File(s)", "Add &Domino File(s)", "&Export", "E&xit"}));
  EXPECT_EQ(Captions(menus[1]->menu()->actions()), QStringList{"Advance Settings"});
  EXPECT_EQ(Captions(menus[2]->menu()->actions()),
            (QStringList{"&Help", "Software home page", "&About Ostrel"}));

  auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("Standard"));
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(Captions(toolbar->actions()).mid(0, 4),
            (QStringList{"&Add File(s)", "Add &Domino File(s)", "&Export", "&Help"}));

  const struct {
    Command id;
    QString status;
    QString tip;
  } prompts[] = {
      {ID_ADD_FILES, "Add NSF File(s)", "Add File(s)"},
      {ID_ADD_DOMINO_FILES, "Add &Domino Server NSF File(s)", "Add Domino File(s)"},
      {ID_EXPORT, "Export", "Export"},
      {ID_HELP, "Click to open software help", "Help"},
      {ID_HOME_PAGE, "Click to visit Software homepage", "Click to visit Software homepage"},
      {ID_APP_EXIT, "Quit the application", "Quit the application"},
  };
  for (const auto& p : prompts) {
    EXPECT_EQ(frame->CommandAction(p.id)->statusTip(), p.status);
    EXPECT_EQ(frame->CommandAction(p.id)->toolTip(), p.tip);
  }
  frame->CommandAction(ID_HOME_PAGE)->trigger();
  EXPECT_EQ(wizard.dialogs.opened_urls, std::vector<std::u16string>{u"https://ostrel.example.org/"});
}

TEST(MainFrame, StartsMaximisedAndRefusesASecondInstance) {
  SingleInstanceLock first(kInstanceMutex);
  ASSERT_TRUE(first.TryAcquire());
  WizardHarness second;
  SingleInstanceLock second_lock(kInstanceMutex);
  EXPECT_EQ(StartWizard({second.dialogs, second.runner, {}}, second_lock), nullptr);
  EXPECT_EQ(MessageTexts(second.dialogs),
            std::vector<std::u16string>{u"Another Instance of Ostrel is running."});

  SingleInstanceLock free_lock("Global\\{ostrel-ui-test-lock}");
  WizardHarness wizard;
  const std::unique_ptr<CMainFrame> frame = StartWizard({wizard.dialogs, wizard.runner, {}}, free_lock);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(wizard.dialogs.messages.empty());
}

TEST(MainFrame, SaysSoWhenTheNotesEngineCannotStart) {
  const std::string saved = ::getenv("OSTREL_SYSROOT");
  const std::string blocked = ostrel::test::MakeTempFolder() + "/not-a-folder";
  ostrel::test::WriteFile(blocked, "");
  ::setenv("OSTREL_SYSROOT", blocked.c_str(), 1);
  WizardHarness wizard;
  EXPECT_EQ(wizard.Start(), nullptr);
  ::setenv("OSTREL_SYSROOT", saved.c_str(), 1);
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{
                u"Unable to locate Lotus notes, please install lotusnotes on this computer"});
}

TEST(MainFrame, CloseGuardRefusesWhileRunningOrWaitingAndAsksOtherwise) {
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  frame->SetRunning(true);
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{u"Please stop the current saving process and then exit."});
  frame->SetRunning(false);

  frame->WaitWindow()->ShowScanProgress(QStringLiteral("scan"));
  EXPECT_FALSE(frame->close());
  EXPECT_TRUE(wizard.dialogs.questions.empty()) << "no question while the wait window is up";
  frame->WaitWindow()->HideScanProgress();

  wizard.dialogs.answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(frame->close());
  EXPECT_TRUE(wizard.dialogs.opened_urls.empty());
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(wizard.dialogs.questions,
            (std::vector<std::u16string>{u"Are you sure , you want to close the application?",
                                         u"Are you sure , you want to close the application?"}));
  EXPECT_EQ(wizard.dialogs.opened_urls, std::vector<std::u16string>{u"https://ostrel.example.org/"});
  EXPECT_FALSE(GetProfileString(u"CommandBars", u"State").empty());
}

// Help opens the user guide the build writes as HTML in share/ostrel/help beside bin/, where an
// installation has it too; every screenshot the guide shows is there with it.
TEST(MainFrame, HelpOpensTheUserGuideBesideTheProgram) {
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  const std::filesystem::path bin = ExecutableFolder();
  const std::string index = (bin.parent_path() / "share/ostrel/help/index.html").string();
  EXPECT_EQ(HelpIndexPath(ExecutableFolder()), index);
  frame->CommandAction(ID_HELP)->trigger();
  EXPECT_TRUE(wizard.dialogs.messages.empty()) << Utf16ToUtf8(wizard.dialogs.messages.front().text);
  EXPECT_EQ(wizard.dialogs.opened_urls, std::vector<std::u16string>{Utf8ToUtf16(index)});

  const std::string page = ostrel::test::ReadFile(index);
  EXPECT_NE(page.find("<title>Ostrel user guide</title>"), std::string::npos);
  EXPECT_NE(page.find("<h2>When the conversion ends</h2>"), std::string::npos);
  int pictures = 0;
  for (std::size_t at = page.find("<img src=\""); at != std::string::npos;
       at = page.find("<img src=\"", at + 1)) {
    const std::size_t start = at + 10;
    const std::string picture = page.substr(start, page.find('"', start) - start);
    EXPECT_TRUE(std::filesystem::is_regular_file(bin.parent_path() / "share/ostrel/help" / picture))
        << picture;
    ++pictures;
  }
  EXPECT_GE(pictures, 10);
}

// Where the help is looked for: the program's bin folder's sibling share/ostrel/help, in a
// scratch installation; the design's message when the guide is not there.
TEST(Help, OpensTheGuideOfTheInstallationOrSaysItIsMissing) {
  const std::u16string missing = u"ostrelconv.chm file not exist, please reinstall software ";
  const struct {
    const char* name;
    const char* made;  // below the prefix; "" for nothing
    bool folder;       // made as a folder
    bool opened;
  } cases[] = {
      {"installed", "share/ostrel/help/index.html", false, true},
      {"not installed", "", false, false},
      {"a folder in its place", "share/ostrel/help/index.html", true, false},
      {"elsewhere", "share/doc/ostrel/index.html", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string prefix = ostrel::test::MakeTempFolder("help");
    std::filesystem::create_directories(prefix + "/bin");
    if (*c.made) {
      std::filesystem::create_directories(std::filesystem::path(prefix + "/" + c.made).parent_path());
      if (c.folder)
        std::filesystem::create_directory(prefix + "/" + c.made);
      else
        ostrel::test::WriteFile(prefix + "/" + c.made, "<html></html>");
    }
    ScriptedDialogs dialogs;
    OpenHelp(dialogs, prefix + "/bin");
    if (c.opened) {
      EXPECT_TRUE(dialogs.messages.empty());
      EXPECT_EQ(dialogs.opened_urls,
                std::vector<std::u16string>{Utf8ToUtf16(prefix + "/share/ostrel/help/index.html")});
    } else {
      EXPECT_TRUE(dialogs.opened_urls.empty());
      EXPECT_EQ(MessageTexts(dialogs), std::vector<std::u16string>{missing});
    }
  }
}

TEST(MainFrame, KeyFilterRunsHelpAndCloseAndHandsOtherKeysToThePage) {
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  QTableWidget* list = frame->Host()->WelcomePage()->FileList();
  list->setFocus();

  QTest::keyClick(list, Qt::Key_H);
  QTest::keyClick(list, Qt::Key_H, Qt::AltModifier);
  EXPECT_EQ(wizard.dialogs.opened_urls.size(), 2u) << "H and Alt+H open the help";
  EXPECT_TRUE(wizard.dialogs.messages.empty());
  wizard.dialogs.answers = {Answer::No, Answer::No};
  QTest::keyClick(list, Qt::Key_X);
  QTest::keyClick(frame, Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(wizard.dialogs.questions.size(), 2u) << "X and Alt+X run the close guard";
  EXPECT_TRUE(frame->isVisible());

  for (auto [key, mods] : {std::pair{Qt::Key_F5, Qt::NoModifier},
                           {Qt::Key_S, Qt::ControlModifier},
                           {Qt::Key_N, Qt::ControlModifier},
                           {Qt::Key_Escape, Qt::NoModifier}})
    QTest::keyClick(frame, key, mods);
  EXPECT_EQ(wizard.dialogs.opened_urls.size(), 2u);
  EXPECT_TRUE(wizard.dialogs.messages.empty());
  EXPECT_EQ(wizard.dialogs.questions.size(), 2u);

  QTest::keyClick(frame, Qt::Key_A);  // no focus inside the page: through the host as UWM_KEY
  QTest::keyClick(list, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(wizard.dialogs.file_requests.size(), 2u);
  EXPECT_EQ(QApplication::focusWidget(), frame->Host()->WelcomePage()->Side(SideButton::Add));
}

TEST(MainFrame, RightClicksAreConsumedAndDialogsKeepTheirKeys) {
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  C1MeskWelcomeView* page = frame->Host()->WelcomePage();
  page->AddServerFiles(u"Hub", {u"mail/a.nsf", u"mail/b.nsf"});
  QTableWidget* list = page->FileList();
  const QPoint row1 = list->visualRect(list->model()->index(1, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, row1);
  EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row1);
  EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);

  // Typing H and X into a dialog's field types them.
  QString typed;
  wizard.runner.actions.push_back([&](QDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>();
    QTest::keyClicks(field, QStringLiteral("hx"));
    typed = field->text();
  });
  page->Button(StepButton::Next)->click();  // Export: the destination dialog
  EXPECT_EQ(typed, QStringLiteral("hx"));
  EXPECT_TRUE(wizard.dialogs.messages.empty());
  EXPECT_TRUE(wizard.dialogs.questions.empty());
}

TEST(MainFrame, AdvanceSettingsSetsTheShowViewsOptionAndIsGreyedAwayFromTheSourceList) {
  ASSERT_TRUE(WriteProfileInt(u"CDlgAdvancesETTINGS", u"Check", 0));
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  QAction* advance = frame->CommandAction(ID_ADVANCE_SETTINGS);
  EXPECT_FALSE(frame->ShowViews());
  wizard.runner.actions.push_back([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>()->click();
    test::ClickOk()(dialog);
  });
  advance->trigger();
  EXPECT_EQ(wizard.runner.shown.back(), QStringLiteral("Advance Settings"));
  EXPECT_TRUE(frame->ShowViews());
  EXPECT_TRUE(frame->Engine().ShowAllViews());

  frame->ShowNextPage(0);
  EXPECT_FALSE(advance->isEnabled());
  frame->ShowNextPage(1);
  EXPECT_FALSE(advance->isEnabled());
  frame->ShowNextPage(-1);
  EXPECT_TRUE(advance->isEnabled());
}

TEST(WizardHost, ShowsClampedPagesAndDropsMessagesForPagesNotShown) {
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  COstrelEmlConverterGuiView* host = frame->Host();
  host->OnShowPage(-4);
  EXPECT_EQ(host->CurrentIndex(), 0);
  host->OnShowPage(1);
  EXPECT_EQ(frame->CurrentStepNumber(), 2);
  // Page 1 scans the chosen file; with none chosen the scan says why it failed.
  ASSERT_TRUE(test::WaitUntil([&] { return !host->FolderPage()->WorkerRunning(); }));
  ASSERT_EQ(wizard.dialogs.messages.size(), 1u);
  wizard.dialogs.messages.clear();

  frame->OnAddFiles();
  frame->OnAddDominoFiles();
  frame->AddServerFiles(u"Hub", {u"mail/a.nsf"});
  EXPECT_TRUE(wizard.dialogs.file_requests.empty());
  EXPECT_TRUE(wizard.runner.shown.empty());
  EXPECT_EQ(host->WelcomePage()->FileList()->rowCount(), 0);
  frame->OnExport();  // page 1 is shown: its export
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{u"Please select folder(s) from the left pane to export."});

  host->OnShowPage(9);  // the saving page; its saving mode dialog is cancelled
  EXPECT_EQ(host->CurrentIndex(), 2);
  EXPECT_EQ(wizard.runner.shown, std::vector<QString>{QStringLiteral("Saving Mode Selection")});
  frame->OnExport();
  EXPECT_EQ(wizard.dialogs.messages.size(), 1u);

  host->OnShowPage(0);
  host->OnStopRequest();  // page 0 has no stop
  EXPECT_TRUE(wizard.dialogs.questions.empty());
}

TEST(WizardHost, ButtonsFollowTheVisibilityTable) {
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  frame->resize(1000, 700);
  auto shown = [](CMeskCommonBaseView* page) {
    std::vector<bool> v;
    for (StepButton id :
         {StepButton::Next, StepButton::Back, StepButton::Exit, StepButton::Stop, StepButton::Preview})
      v.push_back(page->Button(id)->isVisibleTo(page));
    return v;
  };
  COstrelEmlConverterGuiView* host = frame->Host();
  //                          Next   Back   Exit   Stop   Preview
  EXPECT_EQ(shown(host->Page(0)), (std::vector<bool>{true, false, false, false, true}));
  EXPECT_EQ(host->Page(0)->Button(StepButton::Next)->text(), QStringLiteral("&Export"));
  host->OnShowPage(1);
  EXPECT_EQ(shown(host->Page(1)), (std::vector<bool>{false, false, false, false, false}))
      << "while the folders are enumerated";
  ASSERT_TRUE(test::WaitUntil([&] { return !host->FolderPage()->WorkerRunning(); }));
  EXPECT_EQ(shown(host->Page(1)), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(host->Page(1)->Button(StepButton::Next)->text(), QStringLiteral("&Export"));
  host->OnShowPage(2);  // saving mode cancelled
  CMeskCommonBaseView* save = host->Page(2);
  EXPECT_EQ(shown(save), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(save->Button(StepButton::Next)->text(), QStringLiteral("&Next"));
  const int w = save->width();
  EXPECT_EQ(save->Button(StepButton::Next)->geometry(), QRect(w - 120, save->height() - 50, 100, 30));
  EXPECT_EQ(save->Button(StepButton::Back)->x(), w - 240);
  EXPECT_EQ(save->Button(StepButton::Exit)->x(), w - 360);
  save->ShowButton(StepButton::Back, false);
  EXPECT_EQ(save->Button(StepButton::Exit)->x(), w - 240);
}

// Whether the rectangle of the image holds a pixel of exactly that colour.
bool HasColour(const QImage& image, const QRect& rect, const QColor& colour) {
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

TEST(WizardHost, TheStepPanelMarksCurrentAndFinishedSteps) {
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  frame->resize(1000, 700);
  frame->Host()->OnShowPage(2);
  CMeskCommonBaseView* save = frame->Host()->Page(2);
  // Where the step panel of a page draws the caption or description of step k.
  auto caption = [](CMeskCommonBaseView* page, int k) {
    const QLabel* label = page->StepPanel()->Caption(k);
    return QRect(label->mapTo(page, QPoint(0, 0)), label->size());
  };
  auto description = [](CMeskCommonBaseView* page, int k) {
    const QLabel* label = page->StepPanel()->Description(k);
    return QRect(label->mapTo(page, QPoint(0, 0)), label->size());
  };
  const QImage image = save->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor red(255, 0, 0), green(0, 91, 0), blue(0, 0, 255);
  EXPECT_TRUE(HasColour(image, caption(save, 0), green));
  EXPECT_TRUE(HasColour(image, caption(save, 1), green));
  EXPECT_TRUE(HasColour(image, caption(save, 2), red));
  EXPECT_FALSE(HasColour(image, caption(save, 0), red));
  EXPECT_TRUE(HasColour(image, description(save, 2), blue));
  EXPECT_FALSE(HasColour(image, description(save, 1), blue));

  CMeskCommonBaseView* page0 = frame->Host()->Page(0);
  const QImage first = page0->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(HasColour(first, caption(page0, 0), red));
  EXPECT_TRUE(HasColour(first, caption(page0, 2), QColor(136, 136, 136)));
}

}  // namespace
}  // namespace ostrel::ui
