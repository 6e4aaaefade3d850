// The worker plumbing: a child talked to in lines through a pipe and a FIFO, polled without
// blocking, and the stop signals.
#include "platform/os/piped_child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/os/stop_signals.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

// Path of the helper program built beside the tests; its first argument picks what the child does,
// here cat, exit or sleep.
const std::string kHelper = OS_TEST_HELPER;

// Reads the child's lines until its output ends.
std::vector<std::string> ReadToEnd(PipedChild& child) {
  std::vector<std::string> lines;
  // Polls at most 200 rounds of up to 100 ms each, so a child whose output never ends fails the
  // test after about 20 seconds instead of hanging it. Only the output descriptor is in the list,
  // so the only index PollReadable can report is 0.
  for (int rounds = 0; child.OutputOpen() && rounds < 200; ++rounds) {
    for (std::size_t ready : PollReadable({child.OutputFd()}, std::chrono::milliseconds(100))) {
      EXPECT_EQ(ready, 0u);
      child.ReadLines([&](std::string_view line) { lines.emplace_back(line); });
    }
  }
  return lines;
}

TEST(PipedChild, LinesGoThereAndBackAndTheEndIsSeen) {
  const std::string fifo = test::MakeTempFolder("fifo") + "/child.out";
  std::string error;
  std::optional<PipedChild> child = PipedChild::Start(kHelper, {"cat"}, fifo, &error);
  ASSERT_TRUE(child) << error;
  EXPECT_FALSE(test::FileExists(fifo)) << "the FIFO's name goes once both ends are open";
  // The second Send finishes the line begun by the first, because lines are split only on the
  // reading side: "thr" and "ee\n" arrive as the one line "three", and the tab stays inside its
  // line.
  EXPECT_TRUE(child->Send("one\ntwo\tfields\nthr"));
  EXPECT_TRUE(child->Send("ee\n"));
  // Closing input is what lets cat see end of file, exit and close its output, which in turn ends
  // ReadToEnd.
  child->CloseInput();
  EXPECT_FALSE(child->InputOpen());
  EXPECT_EQ(ReadToEnd(*child), (std::vector<std::string>{"one", "two\tfields", "three"}));
  EXPECT_FALSE(child->OutputOpen());
  EXPECT_EQ(child->Wait(), 0);
}

// More output than one read takes, with lines cut at the read's edges, arrives whole and in order.
TEST(PipedChild, OutputBeyondOneReadArrivesWhole) {
  const std::string fifo = test::MakeTempFolder("fifo") + "/child.out";
  std::string error;
  std::optional<PipedChild> child = PipedChild::Start(kHelper, {"cat"}, fifo, &error);
  ASSERT_TRUE(child) << error;
  std::vector<std::string> sent;
  std::string text;
  for (int i = 0; i < 8000; ++i) {  // about 100 KB: more than one read, less than the two pipes hold
    sent.push_back("line " + std::to_string(i) + std::string(i % 7, 'x'));
    text += sent.back() + "\n";
  }
  // Held while sending, so a write to a pipe whose reader has gone fails instead of raising
  // SIGPIPE in the test process.
  const IgnoredSigpipe ignored;
  EXPECT_TRUE(child->Send(text));
  child->CloseInput();
  EXPECT_EQ(ReadToEnd(*child), sent);
  EXPECT_EQ(child->Wait(), 0);
}

TEST(PipedChild, AChildThatHasEndedRefusesInputAndTellsItsStatus) {
  const std::string fifo = test::MakeTempFolder("fifo") + "/child.out";
  std::string error;
  // The child exits with 3 at once without reading, so its output ends empty and the later Send
  // meets a pipe with no reader.
  std::optional<PipedChild> child = PipedChild::Start(kHelper, {"exit", "3"}, fifo, &error);
  ASSERT_TRUE(child) << error;
  EXPECT_TRUE(ReadToEnd(*child).empty());
  const IgnoredSigpipe ignored;
  EXPECT_FALSE(child->Send("too late\n"));
  EXPECT_EQ(child->Wait(), 3);
}

TEST(PipedChild, AProgramThatCannotStartLeavesNothingBehind) {
  const std::string folder = test::MakeTempFolder("fifo");
  std::string error;
  EXPECT_FALSE(PipedChild::Start(folder + "/no-such-program", {}, folder + "/child.out", &error));
  EXPECT_NE(error.find("no-such-program"), std::string::npos) << error;
  EXPECT_FALSE(test::FileExists(folder + "/child.out"));
  // The FIFO's folder does not exist, so making the FIFO fails before any child starts, and the
  // message says so.
  EXPECT_FALSE(PipedChild::Start(kHelper, {"cat"}, folder + "/missing/child.out", &error));
  EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

TEST(PipedChild, ALiveChildEndsWithItsObject) {
  const std::string fifo = test::MakeTempFolder("fifo") + "/child.out";
  std::string error;
  pid_t pid = 0;
  {
    std::optional<PipedChild> child = PipedChild::Start(kHelper, {"sleep", "60000"}, fifo, &error);
    ASSERT_TRUE(child) << error;
    pid = child->Pid();
    // Signal 0 only checks that the pid exists; an ended but unreaped child would still pass, so
    // the failure after the scope shows the object both ended the child and waited for it.
    EXPECT_EQ(::kill(pid, 0), 0);
  }
  EXPECT_NE(::kill(pid, 0), 0) << "killed and reaped";
}

TEST(PollReadable, NothingReadyIsEmptyAfterTheTimeout) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_TRUE(PollReadable({fds[0]}, std::chrono::milliseconds(10)).empty());
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  // PollReadable answers indexes into the list it was given, not descriptors: the write end at
  // index 0 is not readable and the read end at index 1 is, so the answer is {1}.
  EXPECT_EQ(PollReadable({fds[1], fds[0]}, std::chrono::milliseconds(10)), std::vector<std::size_t>{1});
  ::close(fds[0]);
  ::close(fds[1]);
}

// Counts calls of the handler installed before StopSignals, showing whether it runs while
// StopSignals is in force and whether it comes back afterwards.
volatile sig_atomic_t counted = 0;
void CountSignal(int) { counted = counted + 1; }

TEST(StopSignals, TheFirstSignalRequestsEveryFlagAndTheOldHandlerComesBack) {
  ::signal(SIGUSR1, CountSignal);
  StopFlag run, engine;
  {
    const StopSignals signals({&run, &engine}, {SIGUSR1}, nullptr);
    EXPECT_FALSE(run.Requested());
    ::raise(SIGUSR1);
    EXPECT_TRUE(run.Requested());
    EXPECT_TRUE(engine.Requested());
    // The handler StopSignals installs sets both flags and does not pass the signal on to the
    // older handler.
    EXPECT_EQ(counted, 0);
  }
  ::raise(SIGUSR1);
  EXPECT_EQ(counted, 1);
  ::signal(SIGUSR1, SIG_DFL);
}

}  // namespace
}  // namespace ostrel
