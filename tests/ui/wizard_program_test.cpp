// The program ostrelconv as a desktop starts it: without arguments it opens the wizard when a
// display is there and says how it is used otherwise; a start of the wizard removes the run
// folder that a killed conversion left behind.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <QApplication>
#include <filesystem>
#include <thread>

#include "e2e_support.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/single_instance.h"
#include "support/test_env.h"
#include "ui/product.h"
#include "ui/wizard_app.h"
#include "ui/wizard_start.h"
#include "wizard_harness.h"

namespace ostrel::ui {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> RunFolders() {
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(RuntimeFolder()))
    if (entry.path().filename().string().starts_with("run-")) folders.push_back(entry.path());
  return folders;
}

// Whether someone holds the lock of a run folder.
bool Locked(const std::string& folder) {
  const int fd = ::open((folder + "/run.lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// Starts ostrelconv with args on an (offscreen) display and expects the wizard: it holds the
// single-instance lock for as long as its window is open, and waits for its user.
void ExpectTheWizard(const std::vector<std::string>& args, const std::string& work) {
  SpawnOptions desktop;
  desktop.stderr_path = work + "/wizard-err";
  desktop.env = {{"QT_QPA_PLATFORM", "offscreen"}};
  std::optional<Process> wizard = Process::Start(ostrel::test::BinPath("ostrelconv"), args, desktop);
  ASSERT_TRUE(wizard);
  const bool held = test::WaitUntil([&] {
    SingleInstanceLock again(kInstanceMutex);
    return !again.TryAcquire();
  });
  const std::optional<int> ended = wizard->WaitFor(std::chrono::milliseconds(0));
  wizard->Kill();
  EXPECT_TRUE(held) << ostrel::test::ReadFile(work + "/wizard-err");
  EXPECT_FALSE(ended.has_value()) << "the wizard waits for its user";
}

TEST(WizardProgram, WithoutArgumentsOpensTheWizardOnlyOnADisplay) {
  const std::string work = ostrel::test::MakeTempFolder("program");
  SpawnOptions headless;
  headless.stderr_path = work + "/err";
  headless.stdout_path = work + "/out";
  headless.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
  EXPECT_EQ(RunProcess(ostrel::test::BinPath("ostrelconv"), {}, headless), 2);
  EXPECT_NE(ostrel::test::ReadFile(work + "/err").find("Usage: ostrelconv SOURCE... -o DIR"),
            std::string::npos)
      << ostrel::test::ReadFile(work + "/err");

  ExpectTheWizard({}, work);
}

// A desktop opens the program with the files the user chose (Exec=ostrelconv %F); anything
// else on the command line is the command line's.
TEST(WizardProgram, OnlyExistingFilesAndFoldersAreForTheWizard) {
  const std::string work = ostrel::test::MakeTempFolder("arguments");
  const std::string nsf = work + "/jdoe.nsf";
  ostrel::test::WriteFile(nsf, "");
  const struct {
    std::vector<std::string> args;
    bool wizard;
  } cases[] = {
      {{}, true},
      {{nsf}, true},
      {{nsf, work}, true},
      {{work + "/missing.nsf"}, false},
      {{nsf, "-o", work}, false},
      {{"--help"}, false},
      {{""}, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += " '" + arg + "'";
    EXPECT_EQ(WizardArguments(c.args), c.wizard) << shown;
  }
}

TEST(WizardProgram, OpenedWithAFileOnADesktopItIsTheWizard) {
  const std::string work = ostrel::test::MakeTempFolder("opened");
  ostrel::test::WriteFile(work + "/jdoe.nsf", "");
  ExpectTheWizard({work + "/jdoe.nsf"}, work);
}

TEST(WizardProgram, AStartRemovesTheRunFolderOfAKilledConversion) {
  e2e::InstallPrinter();
  const std::string work = ostrel::test::MakeTempFolder("killed");
  e2e::GenerateMailbox("bench", work + "/big.nsf", 60);
  SpawnOptions quiet;
  quiet.stdout_path = work + "/out.txt";
  quiet.stderr_path = work + "/err.txt";
  std::optional<Process> run =
      Process::Start(ostrel::test::BinPath("ostrelconv"),
                     {"--convert", work + "/big.nsf", "--dest", work + "/out", "--jobs", "1"}, quiet);
  ASSERT_TRUE(run);
  ASSERT_TRUE(
      test::WaitUntil([&] { return RunFolders().size() == 1 && fs::exists(work + "/out/BIG/Sent"); }, 60000))
      << ostrel::test::ReadFile(work + "/err.txt");
  run->Kill();
  const std::string left = RunFolders().at(0);
  // The print helper of the item in hand ends on its own and lets the folder's lock go.
  ASSERT_TRUE(test::WaitUntil([&] { return !Locked(left); }, 60000));
  ASSERT_TRUE(fs::exists(left));

  test::WizardHarness wizard;
  SingleInstanceLock lock("Global\\{ostrel-ui-test-killed-run}");
  const std::unique_ptr<CMainFrame> frame = StartWizard({wizard.dialogs, wizard.runner, {}}, lock);
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(fs::exists(left));
}

}  // namespace
}  // namespace ostrel::ui
