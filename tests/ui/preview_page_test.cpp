// Page 1 on the edge mailbox: the folder tree and its check boxes, the item list of a folder,
// the preview of one item of each kind, the large-body question, damaged bodies, the keys,
// Stop while a folder is listed, and the splitters that keep their places.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QToolButton>

#include "platform/os/text.h"
#include "preview_fixture.h"
#include "ui/app_profile.h"
#include "ui/widgets/folder_tree.h"
#include "ui/widgets/item_grid.h"
#include "ui/widgets/kept_splitter.h"
#include "ui/dialogs/large_body_dialog.h"
#include "ui/widgets/preview_pane.h"
#include "ui/qt_text.h"
#include "ui/dialogs/wait_window.h"
#include "ui/wizard_host.h"

namespace ostrel::ui::test {
namespace {

// Reads the preview pane's body as plain text; tests compare it with the placeholder, notice and
// item texts.
QString BodyText(const C2MeskFolderTreeView* page) { return page->Pane()->Body()->toPlainText(); }

// Collects the labels of a node's direct children in tree order. With Qt::DisplayRole it takes the
// shown text, such as "Inbox". With any other role it takes CFolderTree::Label, the folder's own
// name, such as "($Inbox)". Grandchildren are not included.
QStringList Labels(const QTreeWidgetItem* node, int role) {
  QStringList labels;
  for (int i = 0; i < node->childCount(); ++i)
    labels << (role == Qt::DisplayRole ? node->child(i)->text(0) : QStr(CFolderTree::Label(node->child(i))));
  return labels;
}

bool HasTable(const QTextDocument* document) {
  // Walks every block and asks whether a cursor at its start lies in a table, so a table anywhere
  // in the body is found, not only in the first block.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    if (QTextCursor(block).currentTable()) return true;
  return false;
}

bool HasImage(const QTextDocument* document) {
  // Looks at each fragment of each block for an image character format; one picture anywhere is
  // enough for true.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) return true;
  return false;
}

// The colour the body's text is drawn in at its first letter.
QColor BodyColour(const C2MeskFolderTreeView* page) {
  // Finds the first word character with \w. The cursor is put one past it because
  // QTextCursor::charFormat gives the format of the character before the cursor. If the body has
  // no word character, indexOf gives -1 and the cursor sits at 0.
  QTextDocument* document = page->Pane()->Body()->document();
  const int at = document->toPlainText().indexOf(QRegularExpression(QStringLiteral("\\w")));
  QTextCursor cursor(document);
  cursor.setPosition(at + 1);
  return cursor.charFormat().foreground().color();
}

class EdgePreviewTest : public PreviewPageTest {
 protected:
  // Every test in this fixture starts on page 1 with the generated edge mailbox already scanned.
  void SetUp() override { Open("edge"); }
  // The first row of the listed folder whose From text contains text.
  int RowWithFrom(std::u16string_view text) const {
    // Scans the rows in order and returns the first match, or -1. Contact rows are found this way
    // because their From text carries the contact's lines, such as its full name.
    for (int r = 0; r < page->ItemList()->RowCount(); ++r)
      if (page->ItemList()->Model()->Row(r).from.find(text) != std::u16string::npos) return r;
    return -1;
  }
};

TEST_F(EdgePreviewTest, TheTreeShowsTheListedFoldersBelowTheTopNode) {
  // Checks the top node's caption and that it opens expanded. Then it checks all 18 top folders in
  // order: their own names first, then their shown names. In the shown names the system folders
  // appear as "Inbox" or "Calendar", while user folders keep their names, including "?" and
  // Cyrillic.
  QTreeWidgetItem* top = page->Tree()->TopNode();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->text(0), QStringLiteral("NSF File"));
  EXPECT_TRUE(top->isExpanded());
  EXPECT_EQ(Labels(top, Qt::UserRole),
            (QStringList{"($Inbox)", "($Sent)", "($Drafts)", "($All)", "($Trash)", "($JunkMail)",
                         "($Meetings)", "($ToDo)", "($Journal)", "($Follow-Up)", "My Contacts",
                         "Mail By Category", "By Diary Date", "Projects", "Empty Folder", "All Documents",
                         "Archive: 2010?", QString::fromUtf8("Проекты")}));
  EXPECT_EQ(
      Labels(top, Qt::DisplayRole),
      (QStringList{"Inbox", "Sent", "Drafts", "All", "Trash", "Junk Mails", "Calendar", "To Do", "Journals",
                   "Follow Up", "My Contacts", "Mail By Category", "By Diary Date", "Projects",
                   "Empty Folder", "All Documents", "Archive: 2010?", QString::fromUtf8("Проекты")}));
  EXPECT_EQ(Labels(Node(u"Projects\\"), Qt::UserRole), QStringList{"2009"});
  // Inbox, which has entries, is drawn bold; Empty Folder is not. A node's item data is its
  // folder's entry count, here compared with the generated view.
  EXPECT_TRUE(Node(u"($Inbox)\\")->font(0).bold());
  EXPECT_FALSE(Node(u"Empty Folder\\")->font(0).bold());
  EXPECT_EQ(CFolderTree::ItemData(Node(u"($Inbox)\\")), static_cast<long>(View("($Inbox)").entries.size()));
  // Before any folder is opened, the pane shows the placeholder text, the controls are enabled,
  // Back is visible and no wait window is up.
  EXPECT_EQ(BodyText(page).trimmed(), QStringLiteral("Please select item to see preview.  Item can be Email "
                                                     ", Journal , Task , Calendar , To Do list..."));
  EXPECT_TRUE(page->ControlsEnabled());
  EXPECT_TRUE(page->Button(StepButton::Back)->isVisibleTo(page));
  EXPECT_FALSE(frame->WaitWindow()->isVisible());
}

TEST_F(EdgePreviewTest, TickingAFolderTicksItsDescendantsAndTheExportListFollowsTheTree) {
  // Ticking a parent ticks its child. The export list follows the tree in order. A click on the
  // box must not open the folder, so the item list stays empty.
  ClickCheck(Node(u"Projects\\"));
  EXPECT_EQ(Node(u"Projects\\2009\\")->checkState(0), Qt::Checked);
  EXPECT_EQ(page->Tree()->GetCheckedFolders(),
            (std::vector<std::u16string>{u"Projects\\", u"Projects\\2009\\"}));
  EXPECT_EQ(page->ItemList()->RowCount(), 0) << "a click on the check box lists nothing";

  ClickCheck(Node(u"Projects\\"));
  EXPECT_EQ(Node(u"Projects\\2009\\")->checkState(0), Qt::Unchecked);
  // Ticking the child alone leaves the parent unticked; the second click clears it again before
  // the whole tree is ticked.
  ClickCheck(Node(u"Projects\\2009\\"));
  EXPECT_EQ(Node(u"Projects\\")->checkState(0), Qt::Unchecked) << "only descendants follow";
  ClickCheck(Node(u"Projects\\2009\\"));

  ClickCheck(page->Tree()->TopNode());
  const std::vector<std::u16string> all = page->Tree()->GetCheckedFolders();
  // 20 is the top node, "" in the list, plus the 18 top folders plus Projects\2009\. The list is
  // depth-first: Projects is at 14 and its child at 15, ahead of Mail By Category's siblings that
  // follow.
  ASSERT_EQ(all.size(), 20u);
  EXPECT_EQ(all[0], u"");
  EXPECT_EQ(all[1], u"($Inbox)\\");
  EXPECT_EQ(all[15], u"Projects\\2009\\");
}

TEST_F(EdgePreviewTest, AFolderListsOneRowPerItemColouredByKind) {
  OpenFolder(u"($Inbox)\\");
  CItemGrid* grid = page->ItemList();
  // One row per entry of the view; the five column headers are checked by position.
  ASSERT_EQ(grid->RowCount(), static_cast<int>(View("($Inbox)").entries.size()));
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(grid->Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
              (QStringList{"From", "Subject", "Date", "Size in Bytes", "Attachment"})[c]);
  }
  const int budget = RowOf(u"Budget 2009 first draft");
  ASSERT_GE(budget, 0);
  // The row keeps the entry's note id, taken from the view entry at the same position. Row order
  // therefore matches the view's entry order.
  const ItemRow& row = grid->Model()->Row(budget);
  EXPECT_EQ(row.from, u"Bo Yu");
  EXPECT_EQ(row.date, u"03/02/2009 09:00:00 AM");
  EXPECT_EQ(row.note_id, View("($Inbox)").entries[static_cast<std::size_t>(budget)].noteId);
  // Email rows have one background and stay under 50 pixels high. Only the row with attachments
  // has an icon in the Attachment column. Listing a folder does not change the preview.
  EXPECT_EQ(grid->Model()->data(grid->Model()->index(budget, 0), Qt::BackgroundRole).value<QColor>(),
            QColor(255, 255, 252));
  EXPECT_LT(grid->verticalHeader()->sectionSize(budget), 50);
  const int attached = RowOf(u"Attachments of every sort");
  EXPECT_NE(grid->Model()->Row(attached).attachment, u"");
  EXPECT_FALSE(grid->Model()->data(grid->Model()->index(attached, 4), Qt::DecorationRole).isNull());
  EXPECT_TRUE(grid->Model()->data(grid->Model()->index(budget, 4), Qt::DecorationRole).isNull());
  EXPECT_EQ(BodyText(page).trimmed(),
            QStringLiteral("Please select item to see preview.  Item can be Email , Journal , "
                           "Task , Calendar , To Do list..."));

  OpenFolder(u"My Contacts\\");
  // Contact rows are 50 pixels high and have their own background. Their From column holds several
  // lines. The checked prefix is 42 characters long: "From : Ann Lee\r\n" is 16 and "Full Name :
  // David Okafor\r\n" is 26.
  ASSERT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->verticalHeader()->sectionSize(0), 50);
  EXPECT_EQ(grid->Model()->data(grid->Model()->index(0, 2), Qt::BackgroundRole).value<QColor>(),
            QColor(223, 244, 255));
  EXPECT_EQ(grid->Model()->Row(0).from.substr(0, 42), u"From : Ann Lee\r\nFull Name : David Okafor\r\n");

  // An empty folder lists nothing, and the pane says so in red, which is checked at the first
  // letter.
  OpenFolder(u"Empty Folder\\");
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(BodyText(page).trimmed(),
            QStringLiteral("No Item present in folder please select another folder"));
  EXPECT_EQ(BodyColour(page), QColor(255, 0, 0));
}

TEST_F(EdgePreviewTest, AnEmailWithATableAndAPictureShowsItsHeaderAndRichBody) {
  OpenFolder(u"($Inbox)\\");
  // An email fills the header labels and renders its RTF body with a table and a picture. With no
  // attachments, the strip and the damage notice stay hidden and the body sits at y 70.
  ClickRow(RowOf(u"Budget 2009 first draft"));
  CPreviewPane* pane = page->Pane();
  EXPECT_EQ(pane->Kind(), PreviewKind::Email);
  EXPECT_EQ(pane->Subject(), QStringLiteral("Budget 2009 first draft"));
  EXPECT_EQ(pane->From(), QStringLiteral("Bo Yu"));
  EXPECT_EQ(pane->Date(), QStringLiteral("03/02/2009 09:00:00 AM"));
  const QString body = BodyText(page);
  EXPECT_TRUE(body.startsWith(QStringLiteral("Deadline budget please client meeting team project")))
      << body.toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("Hardware"))) << body.toStdString();
  EXPECT_TRUE(HasTable(pane->Body()->document()));
  EXPECT_TRUE(HasImage(pane->Body()->document()));
  EXPECT_FALSE(pane->Strip()->isVisibleTo(pane));
  EXPECT_FALSE(pane->Notice()->isVisibleTo(pane));
  EXPECT_EQ(pane->Body()->y(), 70);

  // With four attachments the strip shows, each entry as name, two spaces, "Size :" and the size.
  // The body moves down 40 pixels, to y 110.
  ClickRow(RowOf(u"Attachments of every sort"));
  ASSERT_TRUE(pane->Strip()->isVisibleTo(pane));
  ASSERT_EQ(pane->Strip()->count(), 4);
  EXPECT_EQ(pane->Strip()->item(0)->text(), QStringLiteral("a:b?.txt  Size :9 "));
  EXPECT_EQ(pane->Strip()->item(3)->text().left(12), QStringLiteral("report.pdf  "));
  EXPECT_EQ(pane->Body()->y(), 110);
}

TEST_F(EdgePreviewTest, EveryOtherKindShowsItsHeaderTextAndBody) {
  CPreviewPane* pane = page->Pane();
  // Each kind is checked by its pane kind and the first lines of its body text. Calendar and task
  // entries write their header into the body. Journal entries also fill the header labels.
  OpenFolder(u"($Meetings)\\");
  ClickRow(RowOf(u"Project kickoff"));
  EXPECT_EQ(pane->Kind(), PreviewKind::Calendar);
  EXPECT_EQ(pane->Subject(), QString()) << "calendar entries paint no header texts";
  QString body = BodyText(page);
  EXPECT_TRUE(body.startsWith(
      QStringLiteral("Calander Item \nSubject:Project kickoff\nStartDate:03/08/2009 10:00:00 AM\n"
                     "EndDate:03/08/2009 11:30:00 AM\nFrom:Ann Lee\n")))
      << body.toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("Location:Room 101\n")));

  OpenFolder(u"($ToDo)\\");
  ClickRow(RowOf(u"Prepare budget slides"));
  EXPECT_EQ(pane->Kind(), PreviewKind::Task);
  body = BodyText(page);
  EXPECT_TRUE(
      body.startsWith(QStringLiteral("Task Item \nSubject:Prepare budget slides\nStartDate:03/06/2009\n"
                                     "DueDate:03/13/2009\nFrom:Ann Lee\n")))
      << body.toStdString();

  OpenFolder(u"($Journal)\\");
  ClickRow(RowOf(u"Conference day one"));
  EXPECT_EQ(pane->Kind(), PreviewKind::Journal);
  EXPECT_EQ(pane->Subject(), QStringLiteral("Conference day one"));
  EXPECT_EQ(pane->From(), QStringLiteral("Ann Lee"));
  EXPECT_EQ(pane->Date(), QStringLiteral("03/12/2009 06:05:00 PM"));
  body = BodyText(page);
  EXPECT_TRUE(body.startsWith(
      QStringLiteral("Journal Item \n\nSubject:Conference day one\nMailDate:03/12/2009 06:05:00 PM\n"
                     "DiaryDate:03/12/2009\nFrom:Ann Lee\n")))
      << body.toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("Categories:Work;Travel\n")));

  OpenFolder(u"My Contacts\\");
  // The contact's phone numbers and its photo, listed as a 600 byte attachment, come from the same
  // note.
  ClickRow(RowWithFrom(u"Full Name : David Okafor\r\n"));
  EXPECT_EQ(pane->Kind(), PreviewKind::Contact);
  body = BodyText(page);
  EXPECT_TRUE(body.startsWith(
      QStringLiteral("Contact Item \nForm: Ann Lee\nFull Name: David Okafor\nCompany Name: Acme Ltd\n")))
      << body.toStdString();
  EXPECT_TRUE(body.contains(
      QStringLiteral("\nPhone Numbers \nBusiness: +1 555 0100\nHome: +1 555 0142\nMobile: +1 555 0199\n"
                     "Fax:+1 555 0101\n")));
  ASSERT_EQ(pane->Strip()->count(), 1);
  EXPECT_EQ(pane->Strip()->item(0)->text(), QStringLiteral("ContactPhoto  Size :600 "));
}

TEST_F(EdgePreviewTest, TheLargeBodyQuestionAnsweredBothWays) {
  OpenFolder(u"($Inbox)\\");
  const int large = RowOf(u"Very long rich text");
  // Queues how the next dialog will be answered. It must be queued before the click, because the
  // question opens inside the click. The dialog is cast to CLargeBodyDlg, and the check box is set
  // before accept or reject.
  auto answer = [&](bool ok, bool dont_ask) {
    wizard.runner.actions.push_back([ok, dont_ask](QDialog& d) {
      auto& dialog = static_cast<CLargeBodyDlg&>(d);
      dialog.DontAskAgain()->setChecked(dont_ask);
      ok ? dialog.accept() : dialog.reject();
    });
  };
  // Declined: one dialog was shown, and the body holds only the "Email Item" header text, not the
  // paragraphs.
  answer(false, false);
  ClickRow(large);
  EXPECT_EQ(wizard.runner.shown, std::vector<QString>{QStringLiteral("Ostrel")});
  // Not shown: the header text stands alone.
  EXPECT_EQ(BodyText(page).left(40), QStringLiteral("Email Item \nSubject:Very long rich text\n"));
  EXPECT_FALSE(BodyText(page).contains(QStringLiteral("Paragraph 1:")));

  // Accepted with "don't ask again": a second dialog is counted, and the body now starts with the
  // rich text.
  answer(true, true);
  ClickRow(large);
  EXPECT_EQ(wizard.runner.shown.size(), 2u);
  EXPECT_TRUE(BodyText(page).startsWith(QStringLiteral("Paragraph 1: ")))
      << BodyText(page).left(80).toStdString();

  // Moving away and back must not ask a third time; the stored answer shows the body directly.
  ClickRow(RowOf(u"Budget 2009 first draft"));
  ClickRow(large);
  EXPECT_EQ(wizard.runner.shown.size(), 2u) << "not asked again";
  EXPECT_TRUE(BodyText(page).startsWith(QStringLiteral("Paragraph 1: ")));
}

TEST_F(EdgePreviewTest, DamagedAndMissingBodiesSaySoAndTheRestShows) {
  OpenFolder(u"($Inbox)\\");
  // A damaged rich body shows the notice, and the text that could be read still shows with the
  // header. A note without a body shows no notice, only the header text.
  ClickRow(RowOf(u"Damaged rich text"));
  CPreviewPane* pane = page->Pane();
  EXPECT_TRUE(pane->Notice()->isVisibleTo(pane));
  EXPECT_TRUE(pane->Notice()->text().contains(QStringLiteral("damaged")))
      << pane->Notice()->text().toStdString();
  EXPECT_TRUE(BodyText(page).contains(QStringLiteral("unclosed")));
  EXPECT_EQ(pane->Subject(), QStringLiteral("Damaged rich text"));

  ClickRow(RowOf(u"No body at all"));
  EXPECT_FALSE(pane->Notice()->isVisibleTo(pane));
  EXPECT_TRUE(BodyText(page).startsWith(QStringLiteral("Email Item \nSubject:No body at all\n")));
}

TEST_F(EdgePreviewTest, HotKeysActOnlyWhileTheControlsAreEnabled) {
  // V with nothing ticked gives the "nothing selected" message at once.
  QTest::keyClick(frame, Qt::Key_V);
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{u"No Item(s) selected from left pane to save."});
  QTreeWidgetItem* all = Node(u"($All)\\");
  // Clicking a label starts the folder's listing, so the tree is disabled right away. S and Alt+E
  // pressed now must add no message once the listing ends.
  ClickLabel(all);
  // The click started the listing: the tree stays disabled until the page has taken its end.
  ASSERT_FALSE(page->Tree()->isEnabled());
  QTest::keyClick(frame, Qt::Key_S);
  QTest::keyClick(frame, Qt::Key_E, Qt::AltModifier);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(wizard.dialogs.messages.size(), 1u) << "S and Alt+E did nothing while the folder was listed";
  // The wait window took the activation; a window manager would hand it back to the frame.
  QApplication::setActiveWindow(frame);
  // S with no rows selected and E with no folder ticked each give their own message. Tab then puts
  // focus on Save All, Left moves it to Back, and Return presses Back, showing page 0.
  QTest::keyClick(frame, Qt::Key_S);
  EXPECT_EQ(MessageTexts(wizard.dialogs).back(), u"Please first select item(s) from list.");
  QTest::keyClick(frame, Qt::Key_E);
  EXPECT_EQ(MessageTexts(wizard.dialogs).back(), u"Please select folder(s) from the left pane to export.");
  QTest::keyClick(frame, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(page->SaveAllButton()));
  QTest::keyClick(frame, Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(page->Button(StepButton::Back)));
  QTest::keyClick(frame, Qt::Key_Return);
  EXPECT_EQ(frame->Host()->CurrentIndex(), 0) << "Enter on Back goes back";
}

TEST_F(EdgePreviewTest, TheSplittersKeepTheirPlaces) {
  // Positions are stored when the frame is destroyed, so the profile values are read only after
  // wizard.frame.reset().
  page->OuterSplitter()->SetPosition(260);
  page->InnerSplitter()->SetPosition(150);
  EXPECT_EQ(page->OuterSplitter()->Position(), 260);
  EXPECT_EQ(page->InnerSplitter()->Position(), 150);
  wizard.frame.reset();
  EXPECT_EQ(GetProfileInt(u"splt\\init_v61191", u"VertSplitPos", 0), 260u);
  EXPECT_EQ(GetProfileInt(u"splt\\init_h59397", u"HorizSplitPos", 0), 150u);

  // A second wizard restores them. The tree is 260 wide and the pane 150 high once page 1 has
  // shown and its worker ended.
  WizardHarness again;
  CMainFrame* second = again.Start();
  ASSERT_NE(second, nullptr);
  second->resize(1100, 760);
  C2MeskFolderTreeView* page1 = second->Host()->FolderPage();
  second->Host()->OnShowPage(1);
  ASSERT_TRUE(WaitUntil([&] { return !page1->WorkerRunning(); }));
  EXPECT_EQ(page1->Tree()->width(), 260);
  EXPECT_EQ(page1->Pane()->height(), 150);
}

class LargeFolderTest : public PreviewPageTest {
 protected:
  // 3000 items make the All listing slow enough that Stop arrives while rows are still being
  // added.
  void SetUp() override { Open("bench", 3000); }
};

TEST_F(LargeFolderTest, StopWhileAFolderIsListedKeepsTheRowsSoFar) {
  const int total = static_cast<int>(View("($All)").entries.size());
  // The two stop questions are answered in order: No to the first, Yes to the second.
  wizard.dialogs.answers = {Answer::No, Answer::Yes};
  ClickLabel(Node(u"($All)\\"));
  ASSERT_TRUE(WaitUntil([&] { return page->ItemList()->RowCount() > 0; }));
  frame->WaitWindow()->StopButton()->click();  // answered No: the listing goes on
  ASSERT_TRUE(WaitUntil([&] { return page->ItemList()->RowCount() > 100; }));
  frame->WaitWindow()->StopButton()->click();  // answered Yes
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(wizard.dialogs.questions,
            std::vector<std::u16string>(2, u"Are you sure you want to stop current process ?"));
  // Rows listed before the stop stay, more than 100 and fewer than all of them. The stop flag is
  // cleared, so previewing row 0 still yields a kind.
  const int listed = page->ItemList()->RowCount();
  EXPECT_GT(listed, 100);
  EXPECT_LT(listed, total);
  EXPECT_FALSE(frame->WaitWindow()->isVisible());
  EXPECT_FALSE(frame->Engine().StopRequested()) << "the next preview is not cut short";
  ClickRow(0);
  EXPECT_NE(page->Pane()->Kind(), PreviewKind::None);
}

}  // namespace
}  // namespace ostrel::ui::test
