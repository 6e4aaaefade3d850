/*
 * Tests PrinterDC against a test printer installed with a chosen port command, covering page size
 * and resolution from a DevMode and the printer description, the full StartDoc, StartPage,
 * EndPage, EndDoc sequence, and the exit code that WaitForJob reports. A forked child checks that
 * a run dying mid-job leaves a spool file that RemoveStaleRunFolders later removes.
 */
#include "platform/spooler/printer_dc.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/paths.h"
#include "spooler_fixture.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using namespace spooler;

// A port command that keeps the job it receives and ends with code 7.
std::string KeepingCommand(const std::string& kept) {
  const std::string script = test::MakeTempFolder("cmd") + "/keep.sh";
  // The script copies the job from standard input into the kept file, and its exit code of 7 lets
  // the test see the code passed back through WaitForJob.
  test::WriteFile(script, "#!/bin/sh\ncat > '" + kept + "'\nexit 7\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

TEST(PrinterDC, PageSizeAndResolutionFromSettingsAndDescription) {
  test::InstallTestPrinter("/bin/true");
  struct Case {
    DevMode mode;
    int dpi, width, height;
  } cases[] = {
      {{kPaperA4, 0, 0, 0}, 600, 4958, 7017},
      {{kPaperLetter, 0, 0, 300}, 300, 2550, 3300},
      {{kPaperUser, 0, 0, 0}, 600, 4958, 7017},        // no dimensions: the description's default
      {{kPaperUser, 1000, 2000, 100}, 100, 394, 787},  // 100 x 200 mm
      {{77, 0, 0, 0}, 600, 4958, 7017},                // a paper the description lacks
  };
  for (const auto& c : cases) {
    std::string error;
    auto dc = PrinterDC::Create(u"Test Printer", &error, &c.mode);
    ASSERT_TRUE(dc) << error;
    EXPECT_EQ(dc->Dpi(), c.dpi);
    EXPECT_EQ(dc->PageWidth(), c.width);
    EXPECT_EQ(dc->PageHeight(), c.height);
  }
  std::string error;
  EXPECT_FALSE(PrinterDC::Create(u"Nobody", &error));
  EXPECT_NE(error.find("The printer name is invalid."), std::string::npos);
}

TEST(PrinterDC, EndDocHandsTheCompleteJobToThePortCommand) {
  const std::string kept = test::MakeTempFolder("out") + "/job.ps";
  test::InstallTestPrinter(KeepingCommand(kept));
  std::string error;
  auto dc = PrinterDC::Create(u"Test Printer", &error);
  ASSERT_TRUE(dc) << error;
  // Before any job there is nothing to wait for, so a zero timeout returns empty.
  EXPECT_FALSE(dc->WaitForJob(std::chrono::milliseconds(0)));
  const int first = dc->StartDoc(u"Mail item");
  ASSERT_GT(first, 0) << dc->LastError();
  // There is no cairo context until StartPage opens a page.
  EXPECT_EQ(dc->Cairo(), nullptr);
  ASSERT_TRUE(dc->StartPage());
  cairo_rectangle(dc->Cairo(), 600, 600, 1200, 1200);
  cairo_fill(dc->Cairo());
  ASSERT_TRUE(dc->EndPage());
  // EndDoc returns the id that StartDoc handed out.
  ASSERT_EQ(dc->EndDoc(), first);
  const auto result = dc->WaitForJob(std::chrono::seconds(30));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->job_id, first);
  EXPECT_EQ(result->exit_code, 7);
  const std::string job = test::ReadFile(kept);
  EXPECT_TRUE(job.starts_with("%!PS-Adobe-3.0")) << job.substr(0, 40);
  EXPECT_NE(job.find("%%Title: Mail item"), std::string::npos);
  EXPECT_NE(job.find("%%Pages: 1"), std::string::npos);
  // Nothing of the job stays in the spool folder.
  for (const auto& f : std::filesystem::directory_iterator(RunFolder() + "/spool"))
    EXPECT_FALSE(f.path().string().ends_with(".spl")) << f.path();

  // The next job gets the next id; an aborted one is never handed over.
  const int second = dc->StartDoc(u"Second");
  EXPECT_EQ(second, first + 1);
  dc->AbortDoc();
  // After AbortDoc, EndDoc returns 0 and no job reaches the port command.
  EXPECT_EQ(dc->EndDoc(), 0);
}

TEST(PrintJob, SpoolFilesOfAKilledRunGoWithItsRunFolder) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // A run that dies in the middle of a job: no destructor runs.
    PrivateRunFolder run;
    auto job = PrintJob::Create(nullptr);
    const std::string path = job ? job->SpoolPath() : "";
    // Exit code 2 marks a failed write; the parent then reads nothing and fails at the size check.
    if (::write(fds[1], path.data(), path.size()) < 0) std::_Exit(2);
    std::_Exit(0);
  }
  ::close(fds[1]);
  char buf[4096];
  const ssize_t n = ::read(fds[0], buf, sizeof buf);
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  ASSERT_GT(n, 0);
  const std::string spool(buf, static_cast<std::size_t>(n));
  EXPECT_TRUE(test::FileExists(spool)) << spool;
  // The killed child's run folder counts as stale, and removing it deletes the spool file with it.
  EXPECT_GE(RemoveStaleRunFolders(), 1);
  EXPECT_FALSE(test::FileExists(spool)) << spool;
}

TEST(PrinterDC, PortWithoutCommandEndsTheJobWithTheMonitorsCode) {
  // An empty port command leaves the job to the monitor, whose exit code of 120 is what WaitForJob
  // reports.
  test::InstallTestPrinter("");
  std::string error;
  auto dc = PrinterDC::Create(u"Test Printer", &error);
  ASSERT_TRUE(dc) << error;
  ASSERT_GT(dc->StartDoc(u"x"), 0);
  ASSERT_TRUE(dc->StartPage());
  ASSERT_TRUE(dc->EndPage());
  ASSERT_GT(dc->EndDoc(), 0);
  const auto result = dc->WaitForJob(std::chrono::seconds(30));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->exit_code, 120);
}

}  // namespace
}  // namespace ostrel
