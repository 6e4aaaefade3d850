// Page 0, the source list: adding, removing, previewing and exporting.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTableWidget>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "platform/os/text.h"
#include "support/test_env.h"
#include "ui/app_profile.h"
#include "ui/dialogs/qt_dialogs.h"
#include "ui/pages/folder_tree_view.h"
#include "ui/widgets/folder_tree.h"
#include "ui/dialogs/pdf_settings_dialog.h"
#include "ui/pages/save_view.h"
#include "ui/pages/welcome_view.h"
#include "ui/wizard_host.h"
#include "wizard_harness.h"

namespace ostrel::ui {
namespace {

using test::MessageTexts;

class SourcePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = wizard.Start();
    ASSERT_NE(frame, nullptr);
    frame->resize(1000, 700);
    page = frame->Host()->WelcomePage();
  }
  std::vector<std::u16string> Paths() {
    std::vector<std::u16string> paths;
    for (const SourceRow& row : page->Rows()) paths.push_back(row.path);
    return paths;
  }
  // The first row is clicked plainly and the rest with Shift, so two rows select the range between
  // them.
  void Select(std::initializer_list<int> rows) {
    QTableWidget* list = page->FileList();
    list->clearSelection();
    for (int row : rows) {
      const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton,
                        row == *rows.begin() ? Qt::KeyboardModifiers() : Qt::ShiftModifier, at);
    }
  }

  test::WizardHarness wizard;
  CMainFrame* frame = nullptr;
  C1MeskWelcomeView* page = nullptr;
};

// The Add button and the menu command each use one file_choices entry in turn; the third call
// finds none and acts as a cancelled chooser.
TEST_F(SourcePageTest, AddsChosenFilesNewestFirstAndRefusesDuplicates) {
  wizard.dialogs.file_choices = {{u"/mail/a.nsf", u"/mail/b.nsf"},
                                 {u"/mail/c.nsf", u"/mail/a.nsf", u"/mail/notes.txt", u"/mail/Inbox.dxl"}};
  page->Side(SideButton::Add)->click();
  ASSERT_EQ(wizard.dialogs.file_requests.size(), 1u);
  const FileChoice& request = wizard.dialogs.file_requests[0];
  EXPECT_EQ(request.title, u"Select NSF File");
  // The filter uses the pipe-separated form, which QtFileFilter turns into Qt's "name (patterns)"
  // form.
  EXPECT_EQ(request.filter, u"Mailboxes|*.nsf;*.dxl||");
  EXPECT_EQ(QtFileFilter(request.filter), QStringLiteral("Mailboxes (*.nsf *.dxl)"));
  EXPECT_TRUE(request.multiple);
  // b is above a: newest first, reversed from the chooser's order.
  EXPECT_EQ(Paths(), (std::vector<std::u16string>{u"/mail/b.nsf", u"/mail/a.nsf"}));

  frame->OnAddFiles();  // the menu command
  // Only the duplicate is reported; notes.txt is dropped silently and Inbox.dxl is listed.
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{u"/mail/a.nsf already exist in the list"});
  EXPECT_EQ(Paths(), (std::vector<std::u16string>{u"/mail/Inbox.dxl", u"/mail/c.nsf", u"/mail/a.nsf",
                                                  u"/mail/b.nsf"}));
  EXPECT_EQ(page->FileList()->horizontalHeaderItem(0)->text(), QStringLiteral("File Path"));
  EXPECT_EQ(page->FileList()->horizontalHeaderItem(1)->text(), QStringLiteral("Server"));
  EXPECT_FALSE(page->FileList()->item(0, 0)->icon().isNull());

  frame->OnAddFiles();  // cancelled chooser: nothing changes
  EXPECT_EQ(Paths().size(), 4u);
}

// The files a desktop opens the program with are listed as if chosen in the file chooser.
TEST_F(SourcePageTest, FilesTheProgramWasOpenedWithAreListedAsChosen) {
  // AddLocalFiles skips the chooser but keeps the same dropping and duplicate rules.
  frame->AddLocalFiles({u"/mail/a.nsf", u"/mail/notes.txt", u"/mail/Inbox.dxl"});
  EXPECT_TRUE(wizard.dialogs.file_requests.empty());
  EXPECT_EQ(Paths(), (std::vector<std::u16string>{u"/mail/Inbox.dxl", u"/mail/a.nsf"}));
  frame->AddLocalFiles({u"/mail/a.nsf"});
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{u"/mail/a.nsf already exist in the list"});
  EXPECT_EQ(Paths().size(), 2u);
}

// A single UNC path is enough to bring the network advice.
TEST_F(SourcePageTest, ANetworkFileBringsTheAdvice) {
  wizard.dialogs.file_choices = {{u"\\\\server\\share\\jdoe.nsf"}};
  page->AddFiles();
  EXPECT_EQ(
      MessageTexts(wizard.dialogs),
      std::vector<std::u16string>{u"You are selecting the file from network. \r\nIt's advisable to copy the "
                                  u"file to local computer for better saving results "});
}

// With an empty list, both remove commands say there is nothing to remove; with rows but no
// selection, Remove asks for one and changes nothing.
TEST_F(SourcePageTest, RemovesSelectedRowsOrAllWithTheirMessages) {
  page->RemoveSelected();
  page->RemoveAll();
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            (std::vector<std::u16string>{u"There are no NSF File(s) in the list to remove.",
                                         u"There are no NSF File(s) in the list to remove."}));
  wizard.dialogs.file_choices = {{u"/m/a.nsf", u"/m/b.nsf", u"/m/c.nsf"}};
  page->AddFiles();
  page->RemoveSelected();
  EXPECT_EQ(MessageTexts(wizard.dialogs).back(), u"Please select file to remove.");
  EXPECT_EQ(Paths().size(), 3u);
  // Rows 0 and 1 are c and b because the newest is first, so a is left.
  Select({0, 1});
  page->Side(SideButton::Remove)->click();
  EXPECT_EQ(Paths(), std::vector<std::u16string>{u"/m/a.nsf"});
  page->Side(SideButton::RemoveAll)->click();
  EXPECT_TRUE(Paths().empty());
  // Remove All on a non-empty list adds no message, so the count stays at three.
  EXPECT_EQ(wizard.dialogs.messages.size(), 3u);
}

// Preview refuses, in order: an empty list, no selection, and a server row.
TEST_F(SourcePageTest, PreviewChecksTheSelectedRowThenShowsPageOne) {
  page->OnPreviewStep();
  page->AddServerFiles(u"Hub", {u"mail/srv.nsf"});
  wizard.dialogs.file_choices = {{u"/m/local.nsf", u"/m/export.nsf.dxl"}};
  page->AddFiles();  // rows: /m/export.nsf.dxl, /m/local.nsf, mail/srv.nsf (Hub)
  page->OnPreviewStep();
  // Row 2 is the Hub row.
  Select({2});
  page->Button(StepButton::Preview)->click();
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            (std::vector<std::u16string>{u"There are no NSF file in the list to see preview.",
                                         u"Please select NSF file from list to see preview",
                                         u"The preview is not available for Domino server files,\r\n Please "
                                         u"select any other file which does "
                                         u"not belong to Domino Server and click Preview button"}));
  EXPECT_EQ(frame->Host()->CurrentIndex(), 0);

  // Row 1, the local file, passes: page 1 opens with a single source, no server, and step 2.
  Select({1});
  page->OnPreviewStep();
  EXPECT_EQ(frame->Host()->CurrentIndex(), 1);
  EXPECT_EQ(frame->Inputs().source_mode, SourceMode::Single);
  EXPECT_EQ(frame->Inputs().source_path, u"/m/local.nsf");
  EXPECT_TRUE(frame->Inputs().server_name.empty());
  EXPECT_EQ(frame->CurrentStepNumber(), 2);
  EXPECT_FALSE(frame->FileListActive());

  // Back is pressed only after the folder page's worker has finished.
  ASSERT_TRUE(test::WaitUntil([&] { return !frame->Host()->FolderPage()->WorkerRunning(); }));
  frame->Host()->Page(1)->Button(StepButton::Back)->click();
  EXPECT_EQ(frame->Host()->CurrentIndex(), 0);
  EXPECT_EQ(Paths().size(), 3u) << "the list survives the way there and back";
}

// Files dropped from a file manager (file URLs) are added as chosen files are: duplicates
// refused with the same message, files that are no mailbox left out; a drag without local
// files is refused before the drop.
TEST_F(SourcePageTest, DroppedFilesAreAddedAsChosenOnes) {
  wizard.dialogs.file_choices = {{u"/mail/a.nsf"}};
  page->AddFiles();
  QWidget* target = page->FileList()->viewport();
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QStringLiteral("/drop/b.nsf")),
                 QUrl::fromLocalFile(QStringLiteral("/mail/a.nsf")),
                 QUrl::fromLocalFile(QStringLiteral("/drop/Inbox.dxl")),
                 QUrl::fromLocalFile(QStringLiteral("/drop/notes.txt")),
                 QUrl(QStringLiteral("https://example.org/c.nsf"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton,
                        Qt::NoModifier);
  // ignore() clears the accepted state the event starts with, so isAccepted afterwards shows
  // whether the widget took it.
  enter.ignore();
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
  drop.ignore();
  QApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{u"/mail/a.nsf already exist in the list"});
  EXPECT_EQ(Paths(), (std::vector<std::u16string>{u"/drop/Inbox.dxl", u"/drop/b.nsf", u"/mail/a.nsf"}));

  // Plain text with no URLs is refused on both enter and drop, and the list keeps its three rows.
  QMimeData text;
  text.setText(QStringLiteral("/drop/c.nsf"));
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  refused.ignore();
  QApplication::sendEvent(target, &refused);
  EXPECT_FALSE(refused.isAccepted());
  QDropEvent dropped_text(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  dropped_text.ignore();
  QApplication::sendEvent(target, &dropped_text);
  EXPECT_FALSE(dropped_text.isAccepted());
  EXPECT_EQ(Paths().size(), 3u);
}

// A DXL export is previewed as a mailbox: page 1 imports it and shows its folders, and an
// export from there reads the imported mailbox.
TEST_F(SourcePageTest, PreviewOfADxlExportShowsItsFolders) {
  const std::string work = ostrel::test::MakeTempFolder("dxl-preview");
  int rc = -1;
  // The nsfgen tool writes a DXL export folder; the test fails at once if the tool exits non-zero.
  ostrel::test::RunCapture(
      ostrel::test::BinPath("nsfgen") + " --dxl --profile bench --items 3 '" + work + "/x'", &rc);
  ASSERT_EQ(rc, 0);
  const std::string projects = work + "/x/Projects.dxl";
  wizard.dialogs.file_choices = {{Utf8ToUtf16(projects)}};
  page->AddFiles();
  Select({0});
  page->OnPreviewStep();
  ASSERT_EQ(frame->Host()->CurrentIndex(), 1);
  C2MeskFolderTreeView* preview = frame->Host()->FolderPage();
  // The import runs on the folder page's worker and may take up to 60 seconds.
  ASSERT_TRUE(test::WaitUntil([&] { return !preview->WorkerRunning(); }, 60000));
  EXPECT_TRUE(wizard.dialogs.messages.empty()) << Utf16ToUtf8(wizard.dialogs.messages.front().text);
  QTreeWidgetItem* top = preview->Tree()->TopNode();
  ASSERT_NE(top, nullptr);
  QStringList folders;
  for (int i = 0; i < top->childCount(); ++i) folders << top->child(i)->text(0);
  EXPECT_TRUE(folders.contains(QStringLiteral("Projects"))) << folders.join(',').toStdString();
  // The preview reads a separate imported .nsf, not the .dxl that was listed.
  const std::u16string read = frame->Inputs().source_path;
  EXPECT_NE(read, Utf8ToUtf16(projects));
  EXPECT_TRUE(read.ends_with(u".nsf")) << Utf16ToUtf8(read);

  // An export that cannot be imported says why, and nothing is shown.
  preview->Button(StepButton::Back)->click();
  const std::string broken = work + "/broken.dxl";
  // This XML leaves its elements unclosed, so the import has to fail.
  ostrel::test::WriteFile(broken, "<?xml version='1.0'?>\n<database><document form='Memo'>");
  wizard.dialogs.file_choices = {{Utf8ToUtf16(broken)}};
  page->AddFiles();  // listed first
  Select({0});
  page->OnPreviewStep();
  ASSERT_TRUE(test::WaitUntil([&] { return !preview->WorkerRunning(); }, 60000));
  // Exactly one message appears, and it starts with "Cannot import <path> :\r\n".
  ASSERT_EQ(wizard.dialogs.messages.size(), 1u);
  EXPECT_TRUE(
      wizard.dialogs.messages[0].text.starts_with(u"Cannot import " + Utf8ToUtf16(broken) + u" :\r\n"))
      << Utf16ToUtf8(wizard.dialogs.messages[0].text);
}

// With the variable set, Export shows only the dialog titled "Ostrel" and no message.
TEST_F(SourcePageTest, ExportWithoutGhostscriptShowsTheGhostscriptDialogFirst) {
  ::setenv("OSTREL_HIDE_GHOSTSCRIPT", "1", 1);
  page->OnNextStep();
  ::unsetenv("OSTREL_HIDE_GHOSTSCRIPT");
  EXPECT_EQ(wizard.runner.shown, std::vector<QString>{QStringLiteral("Ostrel")});
  EXPECT_TRUE(wizard.dialogs.messages.empty());
  // Without the variable, the empty-list check is reached and gives its message.
  page->OnNextStep();
  EXPECT_EQ(MessageTexts(wizard.dialogs), std::vector<std::u16string>{u"Please add NSF file(s) to export."});

  // The direct engine, chosen in Advance Settings, needs no Ghostscript: the export goes on.
  ASSERT_TRUE(WriteProfileInt(u"CDlgAdvancesETTINGS", u"Engine", 1));
  struct Restore {
    ~Restore() { WriteProfileInt(u"CDlgAdvancesETTINGS", u"Engine", 0); }
  } restore;
  ::setenv("OSTREL_HIDE_GHOSTSCRIPT", "1", 1);
  page->OnNextStep();
  ::unsetenv("OSTREL_HIDE_GHOSTSCRIPT");
  // No new dialog opens and the empty-list message appears a second time.
  EXPECT_EQ(wizard.runner.shown.size(), 1u);
  EXPECT_EQ(MessageTexts(wizard.dialogs).size(), 2u);
}

TEST_F(SourcePageTest, ExportHandsTheListDestinationAndSettingsToTheSavingPage) {
  const std::string out = ostrel::test::MakeTempFolder();
  wizard.dialogs.file_choices = {{u"/m/a.nsf", u"/m/b.nsf"}};
  page->AddFiles();
  page->AddServerFiles(u"Hub", {u"mail/srv.nsf"});
  wizard.dialogs.folder_choices = {Utf8ToUtf16(out)};
  // The actions answer the first two dialogs in order; the saving mode dialog has no action and is
  // cancelled.
  wizard.runner.actions = {
      [](QDialog& d) {  // Select Destination
        // The tool button takes the next folder choice, the temp folder.
        d.findChild<QToolButton*>()->click();
        test::ClickOk()(d);
      },
      [](QDialog& d) {  // PDF Settings: encrypted, printing withdrawn
        auto* dialog = static_cast<CPdfSettingsDlg*>(&d);
        dialog->YesButton()->click();
        dialog->OpenPassword()->setText(QStringLiteral("open"));
        dialog->Print()->click();
        dialog->PermissionPassword()->setText(QStringLiteral("owner"));
        test::ClickOk()(d);
      },
      // Saving Mode Selection: cancelled
  };
  // The E key on the list starts the export.
  QTest::keyClick(page->FileList(), Qt::Key_E);
  EXPECT_EQ(wizard.runner.shown,
            (std::vector<QString>{QStringLiteral("Select Destination"), QStringLiteral("PDF Settings"),
                                  QStringLiteral("Saving Mode Selection")}));
  const RunInputs& inputs = frame->Inputs();
  EXPECT_EQ(inputs.source_mode, SourceMode::List);
  // source_list follows the rows with the server row on top, and server_list matches it by index
  // with empty names for local files.
  EXPECT_EQ(inputs.source_list, (std::vector<std::u16string>{u"mail/srv.nsf", u"/m/b.nsf", u"/m/a.nsf"}));
  EXPECT_EQ(inputs.server_list, (std::vector<std::u16string>{u"Hub", u"", u""}));
  EXPECT_EQ(inputs.list_destination_root, Utf8ToUtf16(out));
  EXPECT_TRUE(inputs.pdf_settings.encrypt);
  EXPECT_FALSE(inputs.pdf_settings.allow_print);
  EXPECT_EQ(inputs.pdf_settings.permission_password, u"owner");
  // Even with the saving mode cancelled, the host ends on page 2.
  EXPECT_EQ(frame->Host()->CurrentIndex(), 2);

  frame->Host()->Page(2)->OnBackStep();  // a list run goes back to the list
  EXPECT_EQ(frame->Host()->CurrentIndex(), 0);
}

// Tab cycles through Add, the other side buttons, Remove and the step buttons up to Next, then the
// list, then Add again; Return on a focused side button clicks it.
TEST_F(SourcePageTest, HotKeysTabAndEnterWorkTheSideButtonsAndCtrlBlocksInput) {
  QTableWidget* list = page->FileList();
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), page->Side(SideButton::Add));
  QTest::keyClick(list, Qt::Key_Tab);
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), page->Side(SideButton::Remove));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Remove on an empty list
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{u"There are no NSF File(s) in the list to remove."});
  for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), page->Button(StepButton::Next)) << "the buttons end at Export";
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), list) << "then the list, so the keyboard reaches it";
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), page->Side(SideButton::Add)) << "and the cycle starts again at Add";

  QTest::keyClick(list, Qt::Key_M);  // Remove All, with its focus move
  // M on the empty list also gives the second "nothing to remove" message.
  EXPECT_EQ(QApplication::focusWidget(), page->Side(SideButton::RemoveAll));
  QTest::keyClick(list, Qt::Key_D, Qt::AltModifier);  // Add Domino: the (empty) Domino dialog
  EXPECT_EQ(wizard.runner.shown, std::vector<QString>{QStringLiteral("Domino Server File Selection")});
  // With Ctrl held, neither the A key nor a click on Add opens the chooser, so no file request is
  // made.
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);  // Ctrl held: ignored
  QTest::mouseClick(page->Side(SideButton::Add), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(wizard.dialogs.file_requests.empty());
  // The two messages come from Remove and Remove All; the Domino dialog adds none.
  EXPECT_EQ(wizard.dialogs.messages.size(), 2u);
}

}  // namespace
}  // namespace ostrel::ui
