/*
 * DefaultItemName gives each item kind its own running name (EmailName0, EmailName1, …). The
 * counters keep their values between calls, so every test resets them in SetUp to start from 0.
 * One test checks the sequence per kind; the other checks that calls from several threads never
 * share a number.
 */
#include "naming/default_names.h"
#include "support/default_name_reset.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace ostrel {
namespace {

class DefaultNames : public ::testing::Test {
 protected:
  // Without the reset, the numbers would go on from whatever an earlier test used.
  void SetUp() override { ResetDefaultNameCounters(); }
};

TEST_F(DefaultNames, EachKindCountsOnItsOwnAndJournalNeverAdvances) {
  const std::pair<ItemKind, std::u16string> sequence[] = {
      {ItemKind::Email, u"EmailName0"},       {ItemKind::Email, u"EmailName1"},
      {ItemKind::Journal, u"JournalName0"},   {ItemKind::Calendar, u"CalenderName0"},
      {ItemKind::Email, u"EmailName2"},       {ItemKind::Journal, u"JournalName0"},
      {ItemKind::Task, u"TaskName0"},         {ItemKind::Contact, u"ContectName0"},
      {ItemKind::Task, u"TaskName1"},         {ItemKind::Contact, u"ContectName1"},
      {ItemKind::Calendar, u"CalenderName1"},
  };
  // Journal stays at JournalName0 however often it is asked for, while the other kinds count
  // independently.
  for (const auto& [kind, want] : sequence) EXPECT_EQ(DefaultItemName(kind), want);
}

TEST_F(DefaultNames, ConcurrentCallersNeverShareANumber) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::vector<std::vector<std::u16string>> names(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&names, t] {
      for (int i = 0; i < kPerThread; ++i) names[t].push_back(DefaultItemName(ItemKind::Email));
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::u16string> distinct;
  for (const auto& list : names) distinct.insert(list.begin(), list.end());
  // 4 × 500 = 2000 distinct names, so the next one is EmailName2000, which shows that no number
  // was skipped.
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(DefaultItemName(ItemKind::Email), u"EmailName2000");
}

}  // namespace
}  // namespace ostrel
