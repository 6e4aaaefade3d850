// What a conversion shows on standard error: on a pseudo-terminal one line rewritten in place,
// elsewhere plain lines per source and folder without control characters; never the wizard's
// button wording.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "e2e_support.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct TerminalRun {
  int exit_code = -1;
  std::string terminal;  // what the terminal received (standard error)
  std::string out;       // standard output, a file
};

// Runs ostrelconv with standard error on a pseudo-terminal 100 columns wide, of the type term
// when one is given.
TerminalRun RunOnTerminal(const std::vector<std::string>& args, const char* term = nullptr) {
  const std::string out = test::MakeTempFolder("pty") + "/out";
  const std::string program = test::BinPath("ostrelconv");
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  struct winsize size {};
  size.ws_col = 100;
  size.ws_row = 30;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 1);
    if (term) ::setenv("TERM", term, 1);
    ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  TerminalRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
    run.terminal.append(buffer, static_cast<std::size_t>(n));
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = test::ReadFile(out);
  return run;
}

void ExpectNoWizardWording(const std::string& text) {
  for (const char* words : {"Click Next", "Exit button", "Next button"})
    EXPECT_FALSE(Contains(text, words)) << text;
}

TEST(Progress, OnATerminalOneLineIsRewrittenInPlace) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("progress");
  const std::string nsf = work + "/sample.nsf";
  GenerateMailbox("sample", nsf);
  const TerminalRun run = RunOnTerminal({"--convert", nsf, "--dest", work + "/out", "--jobs", "2"});
  ASSERT_EQ(run.exit_code, 0) << run.terminal << run.out;

  // Nothing but updates of the one line: each begins with a carriage return and ends by
  // clearing the rest of the line; no line feed at all; the last clears the line for the
  // summary.
  EXPECT_FALSE(Contains(run.terminal, "\n")) << run.terminal;
  EXPECT_TRUE(run.terminal.ends_with("\r\033[K")) << run.terminal;
  static const std::regex update(
      "\r\\[([0-9]+)/31 [0-9]+%\\] ([0-9]+\\.[0-9]|-\\.-) items/s, ([0-9]+:[0-9][0-9]|-:--) left - "
      "sample\\.nsf: [^\r\033]+\033\\[K");
  std::size_t updates = 0;
  long last_done = -1;
  bool counts_only_rise = true;
  std::string rest = std::regex_replace(run.terminal, update, "");
  for (std::sregex_iterator it(run.terminal.begin(), run.terminal.end(), update), end; it != end; ++it) {
    const long done = std::stol((*it)[1]);
    counts_only_rise = counts_only_rise && done >= last_done;
    last_done = done;
    ++updates;
  }
  EXPECT_EQ(rest, "\r\033[K");
  // Redraws come at most every 100 ms, so fast items share one: how many there are depends on
  // the machine's speed, but the line is rewritten as the run goes and ends at the last item.
  EXPECT_GT(updates, 1u);
  EXPECT_TRUE(counts_only_rise) << run.terminal;
  EXPECT_EQ(last_done, 31);
  for (std::size_t start = 0, cr; (cr = run.terminal.find('\r', start + 1)) != std::string::npos; start = cr)
    EXPECT_LT(cr - start, 100u) << "a line wider than the terminal";
  EXPECT_TRUE(Contains(run.out, "Items converted: 31\n")) << run.out;
  ExpectNoWizardWording(run.terminal + run.out);
}

// A dumb terminal cannot go back over a line: it gets the lines a log gets (the terminal turns
// each line feed into CR LF).
TEST(Progress, ADumbTerminalGetsOneLinePerSourceAndFolder) {
  const std::string work = test::MakeTempFolder("dumb");
  const std::string nsf = work + "/sample.nsf";
  GenerateMailbox("sample", nsf);
  const TerminalRun run =
      RunOnTerminal({"--convert", nsf, "--dest", work + "/out", "--engine", "direct", "--jobs", "1"}, "dumb");
  ASSERT_EQ(run.exit_code, 0) << run.terminal << run.out;
  EXPECT_FALSE(Contains(run.terminal, "\033[K")) << run.terminal;
  EXPECT_TRUE(run.terminal.starts_with("Converting " + nsf +
                                       ": 31 items in 15 folders\r\n"
                                       "  Inbox of sample.nsf: 11 items\r\n"))
      << run.terminal;
}

TEST(Progress, ElsewhereOneLinePerSourceAndFolderWithoutControlCharacters) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("plain");
  const std::string nsf = work + "/sample.nsf";
  GenerateMailbox("sample", nsf);
  const CommandResult run =
      RunOstrelconv("--convert " + Quote(nsf) + " --dest " + Quote(work + "/out") + " --jobs 1");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  for (char c : run.err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  EXPECT_TRUE(run.err.starts_with("Converting " + nsf +
                                  ": 31 items in 15 folders\n"
                                  "  Inbox of sample.nsf: 11 items\n"))
      << run.err;
  EXPECT_TRUE(Contains(run.err, "  Projects\\2009 of sample.nsf: 1 item\n")) << run.err;
  EXPECT_TRUE(Contains(run.err, "  Empty Folder of sample.nsf: 0 items\n")) << run.err;
  ExpectNoWizardWording(run.err + run.out);

  const CommandResult quiet =
      RunOstrelconv("--convert " + Quote(nsf) + " --dest " + Quote(work + "/quiet") + " -q");
  EXPECT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  EXPECT_TRUE(Contains(quiet.out, "Items converted: 31\n")) << quiet.out;
}

}  // namespace
}  // namespace ostrel::e2e
