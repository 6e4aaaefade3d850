// The destination dialog and the long-path prompt: where PDFs may go and what name the output
// folder gets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <QToolButton>
#include <filesystem>

#include "platform/os/text.h"
#include "support/test_env.h"
#include "ui/dialogs/destination_dialog.h"
#include "ui/dialogs/long_path_dialog.h"
#include "wizard_harness.h"

namespace ostrel::ui {
namespace {

namespace fs = std::filesystem;

// A folder below the test root whose path is exactly length characters long.
std::string FolderOfLength(std::size_t length) {
  std::string path = ostrel::test::MakeTempFolder("len");
  while (path.size() < length) {
    const std::size_t remaining = length - path.size();  // "/" + name
    std::size_t name = std::min<std::size_t>(remaining - 1, 100);
    if (remaining - (name + 1) == 1) --name;  // leave room for one more "/" and a name
    path += "/" + std::string(name, 'd');
  }
  fs::create_directories(path);
  return path;
}

struct DestinationRun {
  int result;
  std::vector<std::u16string> messages;
  std::u16string name;
};

// Shows the destination dialog, chooses folder with "..." (unless empty) and clicks OK.
DestinationRun ChooseDestination(const std::string& folder, const QString& typed = {}) {
  ScriptedDialogs dialogs;
  ScriptedDialogRunner runner;
  if (!folder.empty()) dialogs.folder_choices.push_back(Utf8ToUtf16(folder));
  CDestinationDlg dialog(dialogs);
  runner.actions.push_back([&](QDialog&) {
    if (!folder.empty()) dialog.BrowseButton()->click();
    if (!typed.isEmpty()) dialog.PathField()->setText(typed);
    test::ClickOk()(dialog);
  });
  const int result = runner.Exec(dialog);
  return {result, test::MessageTexts(dialogs), dialog.OutputFolderName()};
}

TEST(DestinationDialog, TakesTheFolderOnlyFromTheBrowseButton) {
  const DestinationRun typed = ChooseDestination("", QString::fromStdString(ostrel::test::MakeTempFolder()));
  EXPECT_EQ(typed.result, QDialog::Rejected);
  EXPECT_EQ(typed.messages, std::vector<std::u16string>{u"Select folder path using Browse button."});

  const std::string out = ostrel::test::MakeTempFolder();
  const DestinationRun browsed = ChooseDestination(out);
  EXPECT_EQ(browsed.result, QDialog::Accepted);
  EXPECT_TRUE(browsed.messages.empty());
  EXPECT_EQ(browsed.name, u"ConvertedItems");
  EXPECT_FALSE(fs::exists(out + "/ConvertedItems")) << "the dialog must not create the folder";
}

TEST(DestinationDialog, NamesTheOutputFolderAfterTheFirstFreeConvertedItemsName) {
  const std::string out = ostrel::test::MakeTempFolder();
  fs::create_directory(out + "/ConvertedItems");
  ostrel::test::WriteFile(out + "/ConvertedItems0", "a file takes the name as well");
  EXPECT_EQ(ChooseDestination(out).name, u"ConvertedItems1");
}

TEST(DestinationDialog, RefusesFoldersThatCannotTakeTheOutput) {
  const std::string missing = ostrel::test::MakeTempFolder() + "/gone";
  const std::string with_backslash = ostrel::test::MakeTempFolder() + "/a\\b";
  fs::create_directory(with_backslash);
  const struct {
    std::string folder;
    std::u16string message;
  } cases[] = {
      {missing, u"Please enter valid folder path."},
      {with_backslash, u"Please select a folder whose path has no \"\\\" in it."},
      {FolderOfLength(241), u"Please select diffrent folder, as folder length is large. "},
      // 240 characters pass the folder's own limit, but with "\ConvertedItems" the path is too long.
      {FolderOfLength(240), u"Please select diffrent file, as file name length is large "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const DestinationRun run = ChooseDestination(c.folder);
    EXPECT_EQ(run.result, QDialog::Rejected);
    EXPECT_EQ(run.messages, std::vector<std::u16string>{c.message});
  }
  EXPECT_EQ(ChooseDestination(FolderOfLength(230)).result, QDialog::Accepted) << "230 + 15 characters fit";
}

TEST(DestinationDialog, RefusesAFolderThatCannotBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  const std::string locked = ostrel::test::MakeTempFolder();
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const DestinationRun run = ChooseDestination(locked);
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(run.messages, std::vector<std::u16string>{u"Please select a folder where you can save files."});
}

struct LongPathRun {
  int result;
  std::vector<std::u16string> messages;
  std::u16string folder;
  std::u16string file_name;
};

LongPathRun AnswerLongPath(const std::string& folder, const QString& name,
                           std::u16string folder_name = u"Inbox\\") {
  ScriptedDialogs dialogs;
  ScriptedDialogRunner runner;
  CLongPathDlg dialog(std::move(folder_name), dialogs);
  runner.actions.push_back([&](QDialog&) {
    dialog.FolderField()->setText(QString::fromStdString(folder));
    dialog.FileNameField()->setText(name);
    test::ClickOk()(dialog);
  });
  const int result = runner.Exec(dialog);
  return {result, test::MessageTexts(dialogs), dialog.Folder(), dialog.FileName()};
}

TEST(LongPathDialog, ChecksTheFileNameAndThePathLength) {
  const std::string out = ostrel::test::MakeTempFolder();
  const std::u16string invalid =
      u"Please enter valid File Name \r\n(Make sure following character does not exist \\/:*?\"<>|.) ";
  const struct {
    std::string folder;
    QString name;
    std::u16string message;
  } cases[] = {
      {out, QString(), u"Please Enter File Name"},
      {out, QStringLiteral("report.pdf"), invalid},
      {out, QStringLiteral(".."), invalid},
      {out, QStringLiteral("a/b"), invalid},
      {out, QStringLiteral("a\\b"), invalid},
      {out, QString(300, QLatin1Char('n')), u"Please enter a shorter File Name"},
      {out + "/missing", QStringLiteral("New"), u"Please enter valid folder path."},
      {"relative/place", QStringLiteral("New"), u"Please enter valid folder path."},
      {FolderOfLength(236), QStringLiteral("New"),
       u"Please provide diffrent path to save , as selected path is too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + " in " + c.folder);
    const LongPathRun run = AnswerLongPath(c.folder, c.name);
    EXPECT_EQ(run.result, QDialog::Rejected);
    EXPECT_EQ(run.messages, std::vector<std::u16string>{c.message});
  }
}

TEST(LongPathDialog, HandsBackTheFolderAndFileName) {
  const std::string out = ostrel::test::MakeTempFolder();
  const LongPathRun run = AnswerLongPath(out, QStringLiteral("Short"));
  EXPECT_EQ(run.result, QDialog::Accepted);
  EXPECT_TRUE(run.messages.empty());
  EXPECT_EQ(run.folder, Utf8ToUtf16(out));
  EXPECT_EQ(run.file_name, u"Short");
  // folder + "\" + name + "\" + folder name may be 244 characters, not one more.
  const std::string at_limit = FolderOfLength(244 - 1 - 5 - 1 - 6);
  EXPECT_EQ(AnswerLongPath(at_limit, QStringLiteral("Short"), u"Inbox\\").result, QDialog::Accepted);
  EXPECT_EQ(AnswerLongPath(at_limit, QStringLiteral("Short"), u"Inbox1\\").result, QDialog::Rejected);
}

}  // namespace
}  // namespace ostrel::ui
