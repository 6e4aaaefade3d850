// Worker-to-GUI forwarding: order, answers, and a clean end when the receiver goes.
#include "ui/gui_forwarder.h"

#include <gtest/gtest.h>

#include <QObject>
#include <atomic>
#include <thread>

#include "ui/pause_gate.h"
#include "wizard_harness.h"

namespace ostrel::ui {
namespace {

// The worker only queues closures and the test joins it before waiting, so all 2000 Posts have
// returned before any check; seen then proves arrival order and wrong_thread proves each closure
// ran on the thread that built the forwarder. wrong_thread is atomic because a closure run
// elsewhere would race with the read here.
TEST(GuiForwarder, RunsWorkerCallsOnTheGuiThreadInOrder) {
  QObject receiver;
  GuiForwarder forwarder(&receiver);
  std::vector<int> seen;
  std::atomic<bool> wrong_thread{false};
  const std::thread::id gui = std::this_thread::get_id();
  std::thread worker([&] {
    for (int i = 0; i < 2000; ++i)
      forwarder.Post([&, i] {
        if (std::this_thread::get_id() != gui) wrong_thread = true;
        seen.push_back(i);
      });
  });
  worker.join();
  // Joining first means all work is already queued, so seen reaches 2000 only after every closure
  // has run.
  ASSERT_TRUE(test::WaitUntil([&] { return seen.size() == 2000; }));
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
  EXPECT_FALSE(wrong_thread);
}

// answer starts at 0, which Ask never yields here (42 from the GUI, -1 as the fallback), so a
// non-zero answer signals that the worker has its reply. The wait comes before join because the
// worker stays blocked in Ask until this thread answers.
TEST(GuiForwarder, AskBlocksTheWorkerUntilTheGuiAnswers) {
  QObject receiver;
  GuiForwarder forwarder(&receiver);
  std::atomic<int> answer{0};
  std::vector<int> order;
  std::thread worker([&] {
    forwarder.Post([&] { order.push_back(1); });
    answer = forwarder.Ask<int>(
        [&] {
          order.push_back(2);
          return 42;
        },
        -1);
  });
  ASSERT_TRUE(test::WaitUntil([&] { return answer.load() != 0; }));
  worker.join();
  EXPECT_EQ(answer.load(), 42);
  // The Post queued before the Ask runs first, so the order is 1 then 2.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The spin on asking puts Close after the Post and around the Ask, with nothing yet run on this
// thread. The answer -1 shows the waiting Ask was released with its fallback, and ran false shows
// the queued Post was dropped.
TEST(GuiForwarder, CloseReleasesAWaitingWorkerAndDropsWhatIsLeft) {
  auto receiver = std::make_unique<QObject>();
  GuiForwarder forwarder(receiver.get());
  bool ran = false;
  std::atomic<int> answer{0};
  std::atomic<bool> asking{false};
  std::thread worker([&] {
    forwarder.Post([&] { ran = true; });
    asking = true;
    answer = forwarder.Ask<int>([] { return 42; }, -1);
  });
  while (!asking) std::this_thread::yield();
  forwarder.Close();  // before the event loop ran anything
  worker.join();
  receiver.reset();
  // A predicate that is never true just spends the 50 ms timeout, so anything still queued has
  // time to run, after the receiver is gone, before ran is checked.
  test::WaitUntil([] { return false; }, 50);
  EXPECT_EQ(answer.load(), -1);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(forwarder.Closed());
}

TEST(PauseGate, HoldsAWorkerWhileClosed) {
  PauseGate gate;
  std::atomic<int> passed{0};
  gate.Close();
  std::thread worker([&] {
    gate.Pass();
    ++passed;
  });
  // The 100 ms gives the worker time to reach Pass, so passed staying 0 shows the closed gate
  // holds it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(passed.load(), 0);
  gate.Open();
  worker.join();
  EXPECT_EQ(passed.load(), 1);
  gate.Pass();  // open: returns at once
}

}  // namespace
}  // namespace ostrel::ui
