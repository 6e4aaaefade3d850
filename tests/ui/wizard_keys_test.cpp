// The keyboard as a desktop user drives the wizard: standard navigation beside the design's
// hot keys. Up and Down move in the item list (and preview the row), Space ticks a folder, Tab
// reaches the tree, the list and the preview, Alt with a menu's letter and F10 open the menus
// (where no hot key of the page has that letter), Ctrl+C copies from the preview, letters typed
// into a text field are text, and T stops from the focused progress windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "preview_fixture.h"
#include "ui/dialogs/saving_progress_window.h"
#include "ui/dialogs/wait_window.h"
#include "ui/pages/welcome_view.h"
#include "ui/qt_text.h"
#include "ui/widgets/folder_tree.h"
#include "ui/widgets/item_grid.h"
#include "ui/widgets/preview_pane.h"
#include "ui/wizard_host.h"

namespace ostrel::ui::test {
namespace {

class KeysTest : public PreviewPageTest {
 protected:
  void SetUp() override { Open("edge"); }
  // The wait window of a listing took the activation; a window manager hands it back.
  void OpenFolderAndActivate(std::u16string_view folder) {
    OpenFolder(folder);
    QApplication::setActiveWindow(frame);
  }
  // The title of the menu that is open, or "" when none is.
  static QString OpenMenu() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? menu->title() : QString();
  }
  static void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
};

TEST_F(KeysTest, UpAndDownMoveInTheItemListAndPreviewTheRow) {
  OpenFolder(u"($Inbox)\\");
  CItemGrid* grid = page->ItemList();
  ClickRow(0);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(page->Pane()->Subject(), QStr(grid->Model()->Row(1).subject));
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(page->Pane()->Subject(), QStr(grid->Model()->Row(1).subject));
}

TEST_F(KeysTest, SpaceTicksTheFocusedFolderWithItsDescendants) {
  CFolderTree* tree = page->Tree();
  tree->setCurrentItem(Node(u"Projects\\"));
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(Node(u"Projects\\")->checkState(0), Qt::Checked);
  EXPECT_EQ(Node(u"Projects\\2009\\")->checkState(0), Qt::Checked);
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(Node(u"Projects\\2009\\")->checkState(0), Qt::Unchecked);
  EXPECT_TRUE(page->Tree()->GetCheckedFolders().empty());
}

TEST_F(KeysTest, TabReachesTheButtonsTheTreeTheListAndThePreviewAndShiftTabGoesBack) {
  OpenFolderAndActivate(u"($Inbox)\\");
  std::vector<QWidget*> reached;
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame, Qt::Key_Tab);
    reached.push_back(QApplication::focusWidget());
  }
  const std::vector<QWidget*> cycle = {page->SaveAllButton(),
                                       page->SaveSelectedButton(),
                                       page->Button(StepButton::Back),
                                       page->Button(StepButton::Next),
                                       page->Tree(),
                                       page->ItemList(),
                                       page->Pane()->Body()};
  EXPECT_EQ(reached, cycle);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(page->ItemList()));

  // On the source page the list follows Export in the cycle.
  frame->ShowNextPage(-1);
  C1MeskWelcomeView* sources = frame->Host()->WelcomePage();
  for (int i = 0; i < 7; ++i) QTest::keyClick(sources->FileList(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(sources->FileList()));
  QTest::keyClick(sources->FileList(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), sources->Button(StepButton::Next));
}

TEST_F(KeysTest, AltWithAMenusLetterAndF10OpenTheMenusWhereNoHotKeyTakesTheLetter) {
  QTest::keyClick(frame, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(OpenMenu(), QStringLiteral("&File"));
  CloseMenus();
  QTest::keyClick(frame, Qt::Key_F10);
  EXPECT_EQ(OpenMenu(), QStringLiteral("&File"));
  CloseMenus();

  // Page 1 stops with Alt+T, so the Tools menu stays shut there; page 0 has no T.
  QTest::keyClick(frame, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(OpenMenu(), QString());
  frame->ShowNextPage(-1);
  QTest::keyClick(frame, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(OpenMenu(), QStringLiteral("&Tools"));
  CloseMenus();
  QTest::keyClick(frame, Qt::Key_H, Qt::AltModifier);
  EXPECT_EQ(OpenMenu(), QString()) << "Alt+H is the help";
  EXPECT_EQ(wizard.dialogs.opened_urls.size(), 1u) << "the help opens";
}

TEST_F(KeysTest, CtrlCCopiesTheSelectedTextOfThePreview) {
  OpenFolderAndActivate(u"($Inbox)\\");
  ClickRow(RowOf(u"Budget 2009 first draft"));
  CPreviewBody* body = page->Pane()->Body();
  QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(body))
      << "a click puts the focus in the preview";
  QApplication::clipboard()->clear();
  QTest::keyClick(body, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(body, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("Deadline budget please client meeting")))
      << copied.toStdString();
  QTest::keyClick(body, Qt::Key_X);
  EXPECT_EQ(body->toPlainText().left(15), QStringLiteral("Deadline budget")) << "nothing is typed into it";
}

TEST_F(KeysTest, LettersTypedIntoATextFieldOfThePageAreText) {
  frame->ShowNextPage(-1);
  C1MeskWelcomeView* sources = frame->Host()->WelcomePage();
  auto* field = new QLineEdit(sources);  // a text field on a page whose letters are hot keys
  field->show();
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("admiral"));
  EXPECT_EQ(field->text(), QStringLiteral("admiral"));
  EXPECT_TRUE(wizard.dialogs.file_requests.empty()) << "A did not add files";
  EXPECT_TRUE(wizard.runner.shown.empty()) << "D did not open the Domino dialog";
  QTest::keyClick(field, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(wizard.dialogs.file_requests.size(), 1u) << "Alt+A still adds files";
}

TEST(ProgressWindowKeys, TInTheFocusedWindowAsksToStop) {
  ScriptedDialogs dialogs;
  CSavingProgressDlg saving(dialogs);
  saving.ShowProgress();
  saving.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&saving));
  dialogs.answers = {Answer::No, Answer::Yes};
  QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &saving;
  QTest::keyClick(focused, Qt::Key_T);
  EXPECT_FALSE(saving.StopFlag());
  EXPECT_TRUE(saving.isVisible()) << "No: the saving goes on";
  QTest::keyClick(focused, Qt::Key_T);
  EXPECT_EQ(dialogs.questions,
            std::vector<std::u16string>(2, u"Are you sure, you want stop the saving files ?"));
  EXPECT_TRUE(saving.StopFlag());
  EXPECT_FALSE(saving.isVisible());

  CWaitDlg wait;
  int stops = 0;
  QObject::connect(&wait, &CWaitDlg::StopRequested, [&] { ++stops; });
  wait.ShowScanProgress(QString());
  QTest::keyClick(&wait, Qt::Key_T);
  EXPECT_EQ(stops, 1);
  wait.HideScanProgress();
}

}  // namespace
}  // namespace ostrel::ui::test
