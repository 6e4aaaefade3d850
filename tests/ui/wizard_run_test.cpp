// The wizard's run on the real print chain: files added on page 0 through the file-dialog hook,
// exported through the destination and PDF settings dialogs, converted by the program's own
// run (in this process, or by worker processes as Advance Settings asks), the statuses and the
// completion dialog on page 2, and the PDFs read back with qpdf and pdftotext.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <set>
#include <sstream>

#include "e2e_support.h"
#include "platform/os/text.h"
#include "support/test_env.h"
#include "ui/dialogs/advance_settings_dialog.h"
#include "ui/dialogs/completion_dialog.h"
#include "ui/dialogs/long_path_dialog.h"
#include "ui/app_profile.h"
#include "ui/dialogs/pdf_settings_dialog.h"
#include "ui/pages/run_texts.h"
#include "ui/pages/save_view.h"
#include "ui/widgets/text_progress_bar.h"
#include "ui/pages/welcome_view.h"
#include "ui/wizard_host.h"
#include "ui/pages/wizard_report.h"
#include "ui/pages/wizard_run.h"
#include "wizard_harness.h"

namespace ostrel::ui {
namespace {

using e2e::Quote;
using e2e::TreeBelow;
using test::MessageTexts;

// The output tree of the bench mailbox of 3 items (seed 1), read off its folders by hand: two
// items in Projects, one in Sent with its attachment, every other folder empty.
const std::set<std::string> kBenchTree = {"By Diary Date/",
                                          "Calendar/",
                                          "Drafts/",
                                          "Empty Folder/",
                                          "Follow Up/",
                                          "Inbox/",
                                          "Journals/",
                                          "Junk Mails/",
                                          "Mail By Category/",
                                          "My Contacts/",
                                          "Projects/",
                                          "Projects/2009/",
                                          "Projects/A client draft client notes invoice..pdf",
                                          "Projects/Next schedule see..pdf",
                                          "Sent/",
                                          "Sent/Please client meeting..pdf",
                                          "Sent/Please client meeting.Attachments/",
                                          "Sent/Please client meeting.Attachments/file0.bin",
                                          "To Do/",
                                          "Trash/"};

const QString kComplete = QStringLiteral("Process Completed");
const QString kCancelled = QStringLiteral("Saving cancelled by user");
const QString kPending = QStringLiteral("Pending");
const QString kFailed = QStringLiteral("Fail to save");

class WizardRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { e2e::InstallPrinter(); }

  void SetUp() override {
    // A run in this process finds the print helper there; worker processes find it beside them.
    ::setenv("OSTREL_RTFPRINT", ostrel::test::BinPath("rtfprint").c_str(), 1);
    work = ostrel::test::MakeTempFolder("wizard-run");
    out = work + "/out";
    std::filesystem::create_directory(out);
    wizard.factory = ConversionRunFactory(ostrel::test::BinPath("ostrelconv"));
    frame = wizard.Start();
    ASSERT_NE(frame, nullptr);
    frame->resize(1000, 700);
    sources = frame->Host()->WelcomePage();
    saving = frame->Host()->SavePage();
  }
  void TearDown() override {
    ::unsetenv("OSTREL_RTFPRINT");
    WriteProfileInt(u"CDlgAdvancesETTINGS", u"Engine", 0);
    WriteProfileInt(u"CDlgAdvancesETTINGS", u"Encryption", 0);
  }

  std::string Mailbox(const std::string& name, int items) {
    const std::string path = work + "/" + name;
    e2e::GenerateMailbox("bench", path, items);
    return path;
  }

  // The number of conversion processes, chosen in Advance Settings.
  void ChooseWorkers(int workers) {
    wizard.runner.actions.push_back([workers](QDialog& d) {
      static_cast<CDlgAdvanceSettings&>(d).Workers()->setValue(workers);
      test::ClickOk()(d);
    });
    frame->CommandAction(ID_ADVANCE_SETTINGS)->trigger();
    ASSERT_EQ(ReadWorkersSetting(), workers);
  }

  // The engine and the encryption method, chosen in Advance Settings with the workers; set
  // back to the print chain and RC4 by TearDown.
  void ChooseEngine(int workers, const QString& engine, const QString& encryption) {
    wizard.runner.actions.push_back([=](QDialog& d) {
      auto& settings = static_cast<CDlgAdvanceSettings&>(d);
      settings.Workers()->setValue(workers);
      settings.Engine()->setCurrentText(engine);
      settings.Encryption()->setCurrentText(encryption);
      test::ClickOk()(d);
    });
    frame->CommandAction(ID_ADVANCE_SETTINGS)->trigger();
  }

  void AddFiles(const std::vector<std::string>& files) {
    std::vector<std::u16string> chosen;
    for (const std::string& f : files) chosen.push_back(Utf8ToUtf16(f));
    wizard.dialogs.file_choices.push_back(chosen);
    sources->Side(SideButton::Add)->click();
  }

  // Export with the destination out and encrypted PDFs (open password "reader", printing
  // withdrawn, permission password "owner"), text mode; waits for the worker to start. The
  // completion dialog's title and link text are kept and the dialog is closed with OK.
  // before_completion: actions for the dialogs the run shows before its completion.
  void Export(const std::vector<ScriptedDialogRunner::Action>& before_completion = {}) {
    wizard.dialogs.folder_choices.push_back(Utf8ToUtf16(out));
    wizard.runner.actions = {
        [](QDialog& d) {
          d.findChild<QToolButton*>()->click();
          test::ClickOk()(d);
        },
        [](QDialog& d) {
          auto& settings = static_cast<CPdfSettingsDlg&>(d);
          settings.YesButton()->click();
          settings.OpenPassword()->setText(QStringLiteral("reader"));
          settings.Print()->click();
          settings.PermissionPassword()->setText(QStringLiteral("owner"));
          test::ClickOk()(d);
        },
        test::ClickOk(),  // Saving Mode Selection: text
    };
    wizard.runner.actions.insert(wizard.runner.actions.end(), before_completion.begin(),
                                 before_completion.end());
    wizard.runner.actions.push_back([this](QDialog& d) {
      auto& done = static_cast<CCompletionDlg&>(d);
      completion_title = d.windowTitle();
      completion_link = done.Link()->text().remove(QChar(0x200b));
      if (done.Facts()->isVisibleTo(&done)) completion_facts = done.Facts()->toPlainText().split('\n');
      // The report opens through the dialogs' hook, which records it.
      if (done.ReportButton()->isVisibleTo(&done)) done.ReportButton()->click();
      test::ClickOk()(d);
    });
    sources->Button(StepButton::Next)->click();
    ASSERT_EQ(frame->Host()->CurrentIndex(), 2);
    ASSERT_TRUE(test::WaitUntil([&] { return saving->WorkerRunning(); }));
  }

  bool WaitForEnd() {
    return test::WaitUntil([&] { return !saving->WorkerRunning() && !frame->Running(); }, 300000);
  }

  QStringList Statuses() const {
    QStringList statuses;
    for (int i = 0; i < saving->StatusList()->topLevelItemCount(); ++i)
      statuses << saving->StatusList()->topLevelItem(i)->text(1);
    return statuses;
  }

  // The names directly below folder.
  static std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.insert(entry.path().filename());
    return names;
  }

  QString Link(const std::string& folder) const {
    return QStringLiteral("<a href=\"link\" style=\"color: #0000cc\">%1</a>")
        .arg(QString::fromStdString(folder));
  }

  test::WizardHarness wizard;
  CMainFrame* frame = nullptr;
  C1MeskWelcomeView* sources = nullptr;
  C3MeskSaveNsfToPst* saving = nullptr;
  std::string work, out;
  QString completion_title, completion_link;
  QStringList completion_facts;
};

class WizardExportTest : public WizardRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(WizardExportTest, ATwoFileListRunsToCompletionWithEncryptedPdfs) {
  ChooseWorkers(GetParam());
  const std::string first = Mailbox("first.nsf", 3);
  const std::string second = work + "/Second.Nsf";
  std::filesystem::copy_file(first, second);
  AddFiles({first, second});
  Export();
  EXPECT_EQ(frame->CurrentStepNumber(), 3);
  EXPECT_TRUE(saving->Button(StepButton::Stop)->isVisibleTo(saving));
  ASSERT_TRUE(WaitForEnd());

  // Rows in list order (the newest addition on top), each source converted into its own folder.
  const QTreeWidget* list = saving->StatusList();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), QString::fromStdString(second));
  EXPECT_EQ(list->topLevelItem(1)->text(0), QString::fromStdString(first));
  EXPECT_EQ(Statuses(), (QStringList{kComplete, kComplete}));
  EXPECT_EQ(saving->CaptionLine()->text(),
            QStringLiteral("Saving Complete , Click Next button to convert another file "
                           "or click Exit button to close the software"));
  EXPECT_EQ(completion_title, QStringLiteral("Saving Complete"));
  EXPECT_EQ(completion_link, Link(out));
  EXPECT_TRUE(wizard.dialogs.messages.empty()) << Utf16ToUtf8(wizard.dialogs.messages.front().text);
  for (StepButton id : {StepButton::Next, StepButton::Back, StepButton::Exit})
    EXPECT_TRUE(saving->Button(id)->isVisibleTo(saving));
  EXPECT_EQ(Entries(out), (std::set<std::string>{"FIRST", "SECOND"}));
  for (const char* source : {"/FIRST", "/SECOND"}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(TreeBelow(out + source), kBenchTree);
    const std::string pdf = out + source + "/Sent/Please client meeting..pdf";
    int rc = -1;
    ostrel::test::RunCapture("qpdf --requires-password " + Quote(pdf), &rc);
    EXPECT_EQ(rc, 0) << "an open password is needed";
    const std::string as_user =
        ostrel::test::RunCapture("qpdf --show-encryption --password=reader " + Quote(pdf));
    for (const char* t : {"Supplied password is user password", "print high resolution: not allowed",
                          "extract for any purpose: allowed"})
      EXPECT_NE(as_user.find(t), std::string::npos) << t << "\n" << as_user;
    EXPECT_NE(e2e::PdfText(pdf, "reader").find("Please client meeting"), std::string::npos);
  }
}

class WizardEngineTest : public WizardRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(WizardEngineTest, TheDirectEngineAndAes256FromAdvanceSettingsMakeTheRunsPdfs) {
  ChooseEngine(GetParam(), QStringLiteral("Direct"), QStringLiteral("AES-256"));
  AddFiles({Mailbox("first.nsf", 3)});
  Export();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(Statuses(), QStringList{kComplete});
  EXPECT_EQ(TreeBelow(out + "/FIRST"), kBenchTree);
  const std::string pdf = out + "/FIRST/Sent/Please client meeting..pdf";
  // cairo, not Ghostscript, wrote the PDF; AES-256 with the dialog's passwords and permissions.
  const std::string info = ostrel::test::RunCapture("pdfinfo -upw reader " + Quote(pdf));
  EXPECT_NE(info.find("Producer:        cairo"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Please client meeting."), std::string::npos) << info;
  const std::string as_user =
      ostrel::test::RunCapture("qpdf --show-encryption --password=reader " + Quote(pdf));
  for (const char* t : {"R = 6\n", "Supplied password is user password", "print high resolution: not allowed",
                        "extract for any purpose: allowed"})
    EXPECT_NE(as_user.find(t), std::string::npos) << t << "\n" << as_user;
  EXPECT_NE(e2e::PdfText(pdf, "reader").find("Please client meeting"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Workers, WizardEngineTest, ::testing::Values(1, 2));

TEST_F(WizardRunTest, StopAsksAndNoGoesOnWhileYesStopsAfterTheCurrentItem) {
  ChooseWorkers(1);
  const std::string small = Mailbox("one.nsf", 3);
  const std::string large = Mailbox("two.nsf", 40);
  const std::string again = work + "/three.nsf";
  std::filesystem::copy_file(small, again);
  AddFiles({small, large, again});  // listed newest first: three, two, one
  Export();

  ASSERT_TRUE(test::WaitUntil([&] { return Statuses().value(0) == QStringLiteral("Processing..."); }));
  wizard.dialogs.answers = {Answer::No};
  saving->Button(StepButton::Stop)->click();
  EXPECT_FALSE(saving->PageStopFlag());
  EXPECT_FALSE(frame->close()) << "closing is refused while the run works";
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            std::vector<std::u16string>{u"Please stop the current saving process and then exit."});

  ASSERT_TRUE(
      test::WaitUntil([&] { return Statuses().value(1) == QStringLiteral("Processing..."); }, 120000));
  EXPECT_EQ(Statuses().value(0), kComplete) << "No went on";
  wizard.dialogs.answers = {Answer::Yes};
  QTest::keyClick(frame, Qt::Key_T);
  EXPECT_TRUE(saving->PageStopFlag());
  ASSERT_TRUE(WaitForEnd());

  EXPECT_EQ(wizard.dialogs.questions,
            (std::vector<std::u16string>{u"Are you sure you want to stop the saving process ?",
                                         u"Are you sure you want to stop the saving process ?"}));
  EXPECT_EQ(Statuses(), (QStringList{kComplete, kCancelled, kPending}));
  EXPECT_EQ(saving->CaptionLine()->text(),
            QStringLiteral("Process aborted by user , Click Next button to convert another "
                           "file or click Exit button to close the software"));
  EXPECT_EQ(completion_title, QStringLiteral("Process aborted by user"));
  EXPECT_EQ(completion_link, Link(out));
  EXPECT_EQ(TreeBelow(out + "/THREE"), kBenchTree);
  EXPECT_FALSE(ostrel::test::FileExists(out + "/ONE")) << "a source not reached is not converted";
  int pdfs = 0;
  for (const std::string& entry : TreeBelow(out + "/TWO")) pdfs += entry.ends_with(".pdf") ? 1 : 0;
  EXPECT_LT(pdfs, 40) << "the stop ends the source after the item in hand";
  // The completion counts the items not reached as the run's report records them: every one
  // of ONE's three and what TWO did not convert.
  ASSERT_EQ(wizard.dialogs.opened_urls.size(), 1u);
  const std::string records = ostrel::test::ReadFile(Utf16ToUtf8(wizard.dialogs.opened_urls[0]));
  long not_reached = 0, of_one = 0;
  std::istringstream lines(records);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(",not reached,") == std::string::npos) continue;
    ++not_reached;
    if (line.find(small) != std::string::npos) ++of_one;
  }
  EXPECT_EQ(of_one, 3) << records;
  EXPECT_GE(not_reached, 3 + 40 - pdfs) << records;  // each of TWO's 40 items is in a folder
  EXPECT_TRUE(completion_facts.contains(QStringLiteral("Items not reached: %1").arg(not_reached)))
      << completion_facts.join('\n').toStdString();
  EXPECT_FALSE(frame->close());  // idle again: the close guard asks, and No keeps the window
  EXPECT_EQ(wizard.dialogs.questions.back(), u"Are you sure , you want to close the application?");
}

TEST_F(WizardRunTest, DxlExportsAreImportedAndSourcesThatCannotBeReadFailAlone) {
  ChooseWorkers(1);
  const std::string exports = work + "/exports";
  int rc = -1;
  ostrel::test::RunCapture(
      Quote(ostrel::test::BinPath("nsfgen")) + " --dxl --profile bench --items 3 " + Quote(exports), &rc);
  ASSERT_EQ(rc, 0);
  const std::string projects = exports + "/Projects.dxl";
  const std::string not_mail = work + "/notes.nsf";
  ostrel::test::WriteFile(not_mail, "These are notes, not a mailbox.\n");
  const std::string broken = work + "/broken.dxl";
  ostrel::test::WriteFile(broken,
                          "<?xml version='1.0'?>\n<database><document form='Memo'><item name='Subject'>");
  const std::string gone = work + "/gone.nsf";
  ostrel::test::WriteFile(gone, "");
  AddFiles({projects, not_mail, broken, gone});  // listed: gone, broken, notes, Projects
  std::filesystem::remove(gone);
  Export();
  ASSERT_TRUE(WaitForEnd());

  ASSERT_EQ(saving->StatusList()->topLevelItemCount(), 4);
  EXPECT_EQ(saving->StatusList()->topLevelItem(3)->text(0), QString::fromStdString(projects))
      << "an imported export is shown under its own path";
  EXPECT_EQ(Statuses(), (QStringList{kFailed, kFailed, kFailed, kComplete}));
  ASSERT_EQ(wizard.dialogs.messages.size(), 1u);
  EXPECT_TRUE(
      wizard.dialogs.messages[0].text.starts_with(u"Cannot import " + Utf8ToUtf16(broken) + u" :\r\n"))
      << Utf16ToUtf8(wizard.dialogs.messages[0].text);
  EXPECT_EQ(completion_title, QStringLiteral("Saving Complete"));
  // Only the export gave PDFs, in the folder named after it.
  EXPECT_EQ(Entries(out), std::set<std::string>{"PROJECTS"});
  EXPECT_EQ(TreeBelow(out + "/PROJECTS"),
            (std::set<std::string>{"Projects/", "Projects/A client draft client notes invoice..pdf",
                                   "Projects/Next schedule see..pdf"}));
}

// A destination that cannot take the PDFs is checked as the command line checks it and named
// once, with the system's reason, before anything is converted.
TEST_F(WizardRunTest, ADestinationThatCannotTakeThePdfsIsNamedBeforeAnythingIsConverted) {
  ChooseWorkers(1);
  AddFiles({Mailbox("one.nsf", 2)});
  // The folder is fine when it is chosen and gone, a file in its place, when the run starts.
  wizard.dialogs.folder_choices.push_back(Utf8ToUtf16(out));
  wizard.runner.actions = {[](QDialog& d) {
                             d.findChild<QToolButton*>()->click();
                             test::ClickOk()(d);
                           },
                           test::ClickOk(),  // PDF settings: none
                           [this](QDialog& d) {
                             std::filesystem::remove(out);
                             ostrel::test::WriteFile(out, "a file, not a folder\n");
                             test::ClickOk()(d);  // Saving Mode Selection: text
                           }};
  sources->Button(StepButton::Next)->click();
  ASSERT_EQ(frame->Host()->CurrentIndex(), 2);
  // The run starts on its own thread once the page shows; its message comes back to this one.
  ASSERT_TRUE(test::WaitUntil([&] { return !MessageTexts(wizard.dialogs).empty(); }, 60000));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(MessageTexts(wizard.dialogs),
            (std::vector<std::u16string>{u"PDF File(s) cannot be saved at the following location :-\r\n" +
                                         Utf8ToUtf16(out) + u"\r\n\r\nNot a directory"}));
  EXPECT_EQ(Statuses(), QStringList{});  // no source was started
  EXPECT_TRUE(completion_title.isEmpty());
  EXPECT_EQ(ostrel::test::ReadFile(out), "a file, not a folder\n");
}

// A read-only file system, mounted in a mount namespace of a child of its own (root only; the
// child calls no Qt).
TEST(WizardDestination, AReadOnlyFileSystemIsNamedByItsReason) {
  const std::string work = ostrel::test::MakeTempFolder("wizard-ro");
  const std::string ro = work + "/ro";
  std::filesystem::create_directory(ro);
  const std::optional<std::string> results = ostrel::test::InReadOnlyMount(ro, [&] {
    std::string text;
    for (const std::string& dest : {ro, ro + "/out"})
      text += Utf16ToUtf8(DestinationProblem(Utf8ToUtf16(dest)).value_or(u"none")) + "\n";
    return text;
  });
  if (!results) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(*results, "PDF File(s) cannot be saved at the following location :-\r\n" + ro +
                          "\r\n\r\nRead-only file system\n"
                          "PDF File(s) cannot be saved at the following location :-\r\n" +
                          ro + "/out\r\n\r\nRead-only file system\n");
  EXPECT_FALSE(DestinationProblem(Utf8ToUtf16(work + "/writable/out")));
  EXPECT_TRUE(std::filesystem::is_directory(work + "/writable/out"));
}

// The completion tells what the command line's summary tells: the source that could not be
// read with its reason, the items converted, those not whole with their reasons (the edge
// mailbox's damaged body and broken MIME mails, as the command line names them in text mode),
// none without PDF, and the documents in no converted folder; its report records every item.
TEST_F(WizardRunTest, TheCompletionNamesWhatDidNotComeOutWholeAndOpensTheRunsReport) {
  ChooseEngine(1, QStringLiteral("Direct"), QStringLiteral("RC4 128-bit"));
  const std::string edge = work + "/edge.nsf";
  e2e::GenerateMailbox("edge", edge, 0, 1);
  const std::string not_mail = work + "/notes.nsf";
  ostrel::test::WriteFile(not_mail, "These are notes, not a mailbox.\n");
  AddFiles({edge, not_mail});
  Export();
  ASSERT_TRUE(WaitForEnd());

  EXPECT_EQ(Statuses(), (QStringList{kFailed, kComplete}));
  ASSERT_GE(completion_facts.size(), 8) << completion_facts.join('\n').toStdString();
  EXPECT_TRUE(completion_facts[0].startsWith(
      QStringLiteral("Fail to save : %1 - ").arg(QString::fromStdString(not_mail))))
      << completion_facts[0].toStdString();
  EXPECT_TRUE(completion_facts[1].startsWith(QStringLiteral("Items converted: ")));
  const QString inbox = QStringLiteral("  ") + QString::fromStdString(out) + QStringLiteral("/EDGE/Inbox/");
  const QStringList rest = completion_facts.mid(2);
  EXPECT_EQ(rest, (QStringList{QStringLiteral("Items converted, but not whole: 4"),
                               inbox + QStringLiteral("Damaged rich text - converted with a damaged body"),
                               inbox + QStringLiteral("MIME without closing boundary - damaged MIME: missing "
                                                      "closing boundary"),
                               inbox + QStringLiteral("MIME with a 20 MB picture - picture not shown"),
                               inbox + QStringLiteral("MIME encrypted - encrypted body"),
                               QStringLiteral("Items without PDF: 0"),
                               QStringLiteral("Documents in no converted folder: 2")}))
      << completion_facts.join('\n').toStdString();

  // The report: one CSV record per item, kept in the user's state folder.
  ASSERT_EQ(wizard.dialogs.opened_urls.size(), 1u);
  const std::string report = Utf16ToUtf8(wizard.dialogs.opened_urls[0]);
  EXPECT_TRUE(report.starts_with(WizardReportFolder() + "/run-")) << report;
  EXPECT_TRUE(report.ends_with(".csv")) << report;
  const std::string records = ostrel::test::ReadFile(report);
  auto count = [&records](const std::string& field) {
    long n = 0;
    for (std::size_t at = records.find(field); at != std::string::npos; at = records.find(field, at + 1)) ++n;
    return n;
  };
  const long converted = count(",converted,");
  const long not_whole = count(",\"converted, not whole\",");
  EXPECT_EQ(not_whole, 4) << records;
  EXPECT_EQ(completion_facts[1], QStringLiteral("Items converted: %1").arg(converted + not_whole)) << records;
  EXPECT_NE(records.find("Damaged rich text"), std::string::npos);
}

// A folder whose output path would be too long is asked about before any worker gets it; OK
// sends it, and the source's folders after it, to the new destination, as with one process.
// The mailbox's long name makes every folder's path too long at the chosen destination.
TEST_P(WizardExportTest, PathTooLongOkMovesTheFoldersToTheNewDestination) {
  ChooseWorkers(GetParam());
  // A destination of 225 characters passes the destination dialog's checks (with room for
  // "ConvertedItems"); with the output folder of a 60-letter mailbox name no folder fits.
  const std::size_t pad = 225 - work.size() - 2;
  ASSERT_LT(work.size(), 120u);
  out = work + "/" + std::string(pad / 2, 'd') + "/" + std::string(pad - pad / 2, 'e');
  ASSERT_EQ(out.size(), 225u);
  std::filesystem::create_directories(out);
  const std::string shorter = work + "/short";
  std::filesystem::create_directory(shorter);
  AddFiles({Mailbox(std::string(60, 'm') + ".nsf", 3)});
  int asked = 0;
  Export({[&](QDialog& d) {
    auto& question = static_cast<CLongPathDlg&>(d);
    ++asked;
    question.FolderField()->setText(QString::fromStdString(shorter));
    question.FileNameField()->setText(QStringLiteral("Moved"));
    test::ClickOk()(d);
  }});
  ASSERT_TRUE(WaitForEnd());

  EXPECT_EQ(asked, 1) << "one OK holds for the folders after it";
  EXPECT_EQ(wizard.runner.shown.size(), 6u)
      << "settings, destination, PDF settings, saving mode, question, completion";
  EXPECT_EQ(Statuses(), QStringList{kComplete});
  EXPECT_EQ(TreeBelow(shorter + "/Moved"), kBenchTree);
  EXPECT_FALSE(std::filesystem::exists(out + "/" + std::string(60, 'M')));
  EXPECT_EQ(completion_link, Link(shorter + "/Moved"));
  EXPECT_TRUE(wizard.dialogs.messages.empty()) << Utf16ToUtf8(wizard.dialogs.messages.front().text);
}

INSTANTIATE_TEST_SUITE_P(Workers, WizardExportTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("InThisProcess")
                                                  : std::string("TwoWorkerProcesses");
                         });

}  // namespace
}  // namespace ostrel::ui
