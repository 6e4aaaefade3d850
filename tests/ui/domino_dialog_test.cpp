// The Domino server file selection: typed servers, the search among the servers the Notes
// client knows, a server's databases listed and added to page 0 with their server, the
// messages of servers that cannot be reached and databases that admit no one, and the busy
// state.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "platform/notesapi/nsf_writer.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/test_env.h"
#include "ui/dialogs/domino_dialog.h"
#include "ui/pages/welcome_view.h"
#include "ui/wizard_host.h"
#include "wizard_harness.h"

namespace ostrel::ui::test {
namespace {

namespace fs = std::filesystem;

void WriteDatabase(const std::string& path, bool readable = true) {
  fs::create_directories(fs::path(path).parent_path());
  NsfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(path, &error)) << error;
  writer.SetAccess(readable);
  writer.AddNote(NsfNote{{TextItem("Subject", {"x"})}, {}});
  ASSERT_TRUE(writer.Finish(&error)) << error;
}

class DominoDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fresh server folders per test: the tests share one machine side.
    static int round = 0;
    const std::string n = std::to_string(++round);
    const std::string notes = JoinPath(MachineRoot(), "notes");
    hub_ = JoinPath(notes, "hub" + n);
    WriteDatabase(JoinPath(hub_, "a.nsf"));
    WriteDatabase(JoinPath(hub_, "mail/b.nsf"));
    WriteDatabase(JoinPath(hub_, "c.nsf"));
    WriteDatabase(JoinPath(notes, "locked" + n + "/secret.nsf"), false);
    fs::create_directories(JoinPath(notes, "empty" + n));
    ostrel::test::WriteFile(JoinPath(notes, "notes.ini"),
                            "Directory=data\nServer1=Hub\nServer1_Directory=hub" + n +
                                "\nServer2=Locked\nServer2_Directory=locked" + n +
                                "\nServer3=Empty\nServer3_Directory=empty" + n +
                                "\nServer4=Mail/Acme\nServer4_Directory=gone\n");
    frame = wizard.Start();
    ASSERT_NE(frame, nullptr);
    dialog = std::make_unique<CDominoServerFileDlg>(*frame, frame);
    dialog->show();
  }
  void Type(const QString& name) {
    dialog->ServerEdit()->setText(name);
    dialog->AddDominoServer();
  }
  void ClickServer(const QString& name) {
    const int row = static_cast<int>(dialog->ServerNames().indexOf(name));
    ASSERT_GE(row, 0) << name.toStdString();
    QTableWidget* list = dialog->ServerList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row, 0)).center());
    ASSERT_TRUE(WaitUntil([&] { return !dialog->Busy(); }));
  }

  std::string hub_;
  WizardHarness wizard;
  CMainFrame* frame = nullptr;
  std::unique_ptr<CDominoServerFileDlg> dialog;
};

TEST_F(DominoDialogTest, TypedServersAreCheckedAndKeptOnceInUpperCase) {
  Type(QString());
  Type(QStringLiteral("mail server"));
  Type(QStringLiteral("a/b"));
  Type(QStringLiteral("server01"));
  Type(QStringLiteral("Server01"));
  Type(QStringLiteral("hub2"));
  EXPECT_EQ(
      MessageTexts(wizard.dialogs),
      (std::vector<std::u16string>{
          u"Please provide domino server name or IP address.", u"Please enter valid domino server name",
          u"Please enter valid domino server name", u"SERVER01 Domino Server already exist in the list"}));
  EXPECT_EQ(dialog->ServerNames(), (QStringList{"HUB2", "SERVER01"}));
}

TEST_F(DominoDialogTest, TheSearchAddsTheKnownServersNotListedYetOnTop) {
  Type(QStringLiteral("hub"));
  wizard.dialogs.answers = {Answer::No, Answer::Yes};
  dialog->SearchButton()->click();
  EXPECT_FALSE(dialog->Busy());
  EXPECT_TRUE(dialog->SearchButton()->isVisibleTo(dialog.get()));
  EXPECT_EQ(dialog->ServerNames(), QStringList{"HUB"});

  dialog->SearchButton()->click();
  EXPECT_TRUE(dialog->Busy());
  EXPECT_TRUE(dialog->StopButton()->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->ServerEdit()->isEnabled());
  EXPECT_EQ(dialog->StatusLine()->text(), QStringLiteral("Please wait enumerating server"));
  ASSERT_TRUE(WaitUntil([&] { return !dialog->Busy(); }));
  EXPECT_EQ(dialog->ServerNames(), (QStringList{"MAIL/ACME", "EMPTY", "LOCKED", "HUB"}));
  EXPECT_EQ(wizard.dialogs.questions.front(),
            u"The enumeration of server information can take several minutes\r\n\r\nDo you want to enumerate "
            u"the server now?");
  EXPECT_TRUE(dialog->ServerEdit()->isEnabled());
  EXPECT_EQ(dialog->StatusLine()->text(), QString());
}

TEST_F(DominoDialogTest, AServersDatabasesAreListedTickedAndAddedToPageZero) {
  Type(QStringLiteral("Hub"));
  ClickServer(QStringLiteral("HUB"));
  EXPECT_EQ(dialog->DatabasePaths(), (QStringList{"mail/b.nsf", "c.nsf", "a.nsf"}));
  EXPECT_EQ(dialog->DatabaseTicks(), (std::vector<bool>{true, true, true}));

  dialog->SetAllTicked(false);
  dialog->AddSelectedFiles();
  EXPECT_EQ(MessageTexts(wizard.dialogs).back(), u"Please select file from the list");
  dialog->SetAllTicked(true);
  dialog->DatabaseList()->item(1, 0)->setCheckState(Qt::Unchecked);
  dialog->AddSelectedFiles();
  EXPECT_EQ(
      MessageTexts(wizard.dialogs).back(),
      u"Selected file(s) are added, If you want to select file(s) from other Domino Server then click on "
      u"that "
      u"Domino Server Name in the list or click on Finish button to proceed with the Migration process");
  const std::vector<SourceRow> rows = frame->Host()->WelcomePage()->Rows();
  EXPECT_EQ(rows, (std::vector<SourceRow>{{u"a.nsf", u"HUB"}, {u"mail/b.nsf", u"HUB"}}));
  EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open for other servers";
}

TEST_F(DominoDialogTest, ServersThatGiveNoDatabaseSayWhyAndTheDialogStaysUsable) {
  wizard.dialogs.answers = {Answer::Yes};
  dialog->SearchButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return !dialog->Busy(); }));
  Type(QStringLiteral("Nowhere"));
  for (const char* name : {"MAIL/ACME", "LOCKED", "EMPTY", "NOWHERE"}) ClickServer(QString::fromLatin1(name));
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            (std::vector<std::u16string>{
                u"Server not responding", u"You are not authorized to access that database",
                u"No file found in selected server", u"Unable to find path to server"}));
  EXPECT_TRUE(dialog->DatabasePaths().isEmpty());
  dialog->AddSelectedFiles();
  EXPECT_EQ(MessageTexts(wizard.dialogs).back(), u"There are No Domino Server NSF file(s) in the list.");
  EXPECT_TRUE(dialog->ServerList()->isEnabled());
}

TEST_F(DominoDialogTest, WhileBusyItDoesNotCloseAndEnterAndEscapeDoNothing) {
  Type(QStringLiteral("Hub"));
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  QTest::keyClick(dialog->ServerEdit(), Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());

  ClickServer(QStringLiteral("HUB"));
  dialog->ServerClicked();
  ASSERT_TRUE(dialog->Busy());
  QCloseEvent close;
  QApplication::sendEvent(dialog.get(), &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_EQ(MessageTexts(wizard.dialogs).back(), u"Please wait while serching finish");
  EXPECT_FALSE(dialog->DatabaseList()->isEnabled());
  ASSERT_TRUE(WaitUntil([&] { return !dialog->Busy(); }));
  QCloseEvent idle_close;
  QApplication::sendEvent(dialog.get(), &idle_close);
  EXPECT_TRUE(idle_close.isAccepted());
}

}  // namespace
}  // namespace ostrel::ui::test
