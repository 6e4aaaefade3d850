/*
 * Tests of RunProcess and Process::Start, mostly against the helper program, which exits, raises
 * signals, copies stdin or prints variables and descriptors on command. RunProcess returns the
 * child's exit status, 128 plus the signal number when a signal ended it, and -1 with a message
 * when the child cannot start. SpawnOptions carries the redirections of standard input, output and
 * error, by path or by descriptor, and variables added to the child's environment. A started
 * Process can be waited on with or without a timeout, and killed.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/test_env.h"

namespace ostrel {
namespace {

using test::MakeTempFolder;
using test::ReadFile;
using test::WriteFile;

const std::string kHelper = OS_TEST_HELPER;

TEST(Process, ExitCodesAndSignals) {
  struct Case {
    std::vector<std::string> args;
    int expected;
  };
  // A child ended by signal N reports 128 + N, so raise 9 gives 137; the helper returns 101 only
  // if raising did not end it.
  const Case cases[] = {
      {{"exit", "0"}, 0},        {{"exit", "3"}, 3},          {{"exit", "255"}, 255},
      {{"raise", "9"}, 128 + 9}, {{"raise", "15"}, 128 + 15}, {{"raise", "6"}, 128 + 6},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(RunProcess(kHelper, c.args, {}, &error), c.expected) << c.args[0] << " " << c.args[1] << error;
  }
}

TEST(Process, StdinFromFileReachesChildByteExact) {
  const std::string dir = MakeTempFolder("proc");
  std::string bytes;
  // 300 rounds of every byte value, 76,800 bytes in all, with zero, CR and LF among them, so any
  // text translation or stop at a NUL would change the copy.
  for (int round = 0; round < 300; ++round)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>((b + round) & 0xFF));
  WriteFile(dir + "/in.bin", bytes);

  SpawnOptions by_path;
  by_path.stdin_path = dir + "/in.bin";
  by_path.stdout_path = dir + "/out1.bin";
  ASSERT_EQ(RunProcess(kHelper, {"cat"}, by_path), 0);
  EXPECT_TRUE(ReadFile(dir + "/out1.bin") == bytes);

  SpawnOptions by_fd;
  // Opened close-on-exec, yet the child still reads it as standard input; the test closes its own
  // copy only after the run.
  by_fd.stdin_fd = ::open((dir + "/in.bin").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(by_fd.stdin_fd, 0);
  by_fd.stdout_path = dir + "/out2.bin";
  ASSERT_EQ(RunProcess(kHelper, {"cat"}, by_fd), 0);
  ::close(by_fd.stdin_fd);
  EXPECT_TRUE(ReadFile(dir + "/out2.bin") == bytes);
}

TEST(Process, DefaultStdinIsEmptyAndOutputAppends) {
  const std::string dir = MakeTempFolder("proc");
  SpawnOptions options;
  options.stdout_path = dir + "/out.txt";
  WriteFile(options.stdout_path, "before|");
  // With no stdin given, cat reads empty input and writes nothing; both runs append, so the file
  // ends as the old text followed by HOME.
  ASSERT_EQ(RunProcess(kHelper, {"cat"}, options), 0);
  ASSERT_EQ(RunProcess(kHelper, {"env", "HOME"}, options), 0);
  EXPECT_EQ(ReadFile(options.stdout_path), "before|" + std::string(::getenv("HOME")));
}

TEST(Process, EnvironmentIsAddedAndReplaced) {
  const std::string dir = MakeTempFolder("proc");
  ::setenv("OSTREL_PROCESS_TEST", "parent", 1);
  SpawnOptions options;
  options.stdout_path = dir + "/env.txt";
  // The first variable replaces the parent's value, the second is new, and HOME is still
  // inherited; the shell characters arrive literally. The helper prints without a newline, so the
  // three values run together in the file.
  options.env = {{"OSTREL_PROCESS_TEST", "child value; with $(no shell)"}, {"OSTREL_NEW", "x"}};
  ASSERT_EQ(RunProcess(kHelper, {"env", "OSTREL_PROCESS_TEST"}, options), 0);
  ASSERT_EQ(RunProcess(kHelper, {"env", "OSTREL_NEW"}, options), 0);
  ASSERT_EQ(RunProcess(kHelper, {"env", "HOME"}, options), 0);
  EXPECT_EQ(ReadFile(options.stdout_path), "child value; with $(no shell)x" + std::string(::getenv("HOME")));
  ::unsetenv("OSTREL_PROCESS_TEST");
}

TEST(Process, StderrGoesToItsOwnFile) {
  const std::string dir = MakeTempFolder("proc");
  SpawnOptions options;
  options.stderr_path = dir + "/err.txt";
  ASSERT_EQ(RunProcess("ls", {dir + "/missing"}, options), 2);  // found through PATH
  EXPECT_NE(ReadFile(options.stderr_path).find("missing"), std::string::npos);
}

TEST(Process, StartFailuresSayWhy) {
  std::string error;
  EXPECT_EQ(RunProcess("/nonexistent/prog", {}, {}, &error), -1);
  EXPECT_NE(error.find("/nonexistent/prog"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  error.clear();
  EXPECT_FALSE(Process::Start("ostrel-no-such-program", {}, {}, &error));
  EXPECT_NE(error.find("ostrel-no-such-program"), std::string::npos) << error;

  SpawnOptions bad_stdin;
  bad_stdin.stdin_path = "/nonexistent/input.bin";
  error.clear();
  EXPECT_EQ(RunProcess(kHelper, {"cat"}, bad_stdin, &error), -1);
  EXPECT_NE(error.find("/nonexistent/input.bin"), std::string::npos) << error;
}

TEST(Process, WaitForTimesOutThenKill) {
  auto child = Process::Start(kHelper, {"sleep", "20000"});
  ASSERT_TRUE(child);
  // The child sleeps 20 seconds, so the 50 ms wait times out with nullopt; after Kill, Wait
  // reports 128 + 9.
  EXPECT_EQ(child->WaitFor(std::chrono::milliseconds(50)), std::nullopt);
  child->Kill();
  EXPECT_EQ(child->Wait(), 128 + 9);

  auto quick = Process::Start(kHelper, {"exit", "7"});
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->WaitFor(std::chrono::seconds(20)), 7);
}

TEST(Process, ChildInheritsNoOtherDescriptors) {
  const std::string dir = MakeTempFolder("proc");
  // The helper lists every descriptor above 2, so empty output shows the spawn also closes
  // descriptors that lack close-on-exec.
  const int leaky = ::open((dir + "/leak").c_str(), O_WRONLY | O_CREAT, 0600);  // no O_CLOEXEC
  ASSERT_GE(leaky, 0);
  SpawnOptions options;
  options.stdout_path = dir + "/fds.txt";
  ASSERT_EQ(RunProcess(kHelper, {"fds"}, options), 0);
  ::close(leaky);
  EXPECT_EQ(ReadFile(options.stdout_path), "");
}

TEST(Process, ExecutablePathIsThisProgram) {
  const std::string path = ExecutablePath();
  EXPECT_EQ(path.substr(path.find_last_of('/') + 1), "os_tests");
  EXPECT_EQ(ExecutableFolder() + "/os_tests", path);
  // The helper is built into the same folder as this test program.
  EXPECT_EQ(ExecutableFolder(), kHelper.substr(0, kHelper.find_last_of('/')));
}

}  // namespace
}  // namespace ostrel
