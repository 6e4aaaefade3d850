#include "conversion/work_plan.h"

#include <gtest/gtest.h>

#include <map>

namespace ostrel {
namespace {

using Folders = std::vector<std::u16string>;

// Folders addressed by name alone.
std::vector<SourceFolder> Named(const Folders& names) {
  std::vector<SourceFolder> folders;
  for (const std::u16string& name : names) folders.push_back({name});
  return folders;
}

Folders Names(const std::vector<SourceFolder>& folders) {
  Folders names;
  for (const SourceFolder& folder : folders) names.push_back(folder.name);
  return names;
}

TEST(WorkPlan, FoldersSharingTheirFirstOutputLevelStayTogetherInListOrder) {
  const WorkerTask whole{u"/m/jdoe.nsf", u"", u"/out", u"JDOE",
                         Named({u"($Inbox)\\", u"Projects\\", u"($Sent)\\", u"Projects\\2009\\", u"Inbox\\",
                                u"a/b\\", u"Проекты\\", u"a_b\\x\\", u"projects\\"})};
  const std::vector<PlannedTask> tasks = PlanSource(3, whole);
  // "($Inbox)" and a folder named "Inbox" both land in Inbox/; "a/b" becomes a_b; names keep
  // their case, as the file system does.
  const std::vector<Folders> groups = {{u"($Inbox)\\", u"Inbox\\"},
                                       {u"Projects\\", u"Projects\\2009\\"},
                                       {u"($Sent)\\"},
                                       {u"a/b\\", u"a_b\\x\\"},
                                       {u"Проекты\\"},
                                       {u"projects\\"}};
  ASSERT_EQ(tasks.size(), groups.size());
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    EXPECT_EQ(Names(tasks[i].task.folders), groups[i]) << i;
    EXPECT_EQ(tasks[i].source, 3u);
    EXPECT_EQ(tasks[i].task.source_path, whole.source_path);
    EXPECT_EQ(tasks[i].task.output_folder_name, u"JDOE");
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(tasks[i].key, tasks[j].key);
  }
  EXPECT_TRUE(PlanSource(0, {u"/m/e.nsf", u"", u"/out", u"E", {}}).empty());
}

TEST(WorkPlan, SourcesWithTheSameOutputFolderShareKeys) {
  const auto a = PlanSource(0, {u"/x/jdoe.nsf", u"", u"/out", u"JDOE", Named({u"($Inbox)\\"})});
  const auto b = PlanSource(1, {u"/y/jdoe.nsf", u"", u"/out", u"JDOE", Named({u"($Inbox)\\"})});
  const auto c = PlanSource(2, {u"/y/jdoe.nsf", u"", u"/out", u"JDOE2", Named({u"($Inbox)\\"})});
  EXPECT_EQ(a[0].key, b[0].key);
  EXPECT_NE(a[0].key, c[0].key);
}

TEST(WorkPlan, LargestTasksFirstWithTheirFoldersInOrder) {
  std::vector<PlannedTask> tasks =
      PlanSource(0, {u"/m/a.nsf", u"", u"/out", u"A",
                     Named({u"($Sent)\\", u"Projects\\", u"($Inbox)\\", u"Projects\\2009\\", u"($Drafts)\\",
                            u"($ToDo)\\"})});
  const std::map<std::u16string, long> sizes = {{u"($Sent)\\", 5},   {u"Projects\\", 4},
                                                {u"($Inbox)\\", 40}, {u"Projects\\2009\\", 3},
                                                {u"($Drafts)\\", 5}, {u"($ToDo)\\", 0}};
  OrderLargestFirst(tasks, [&](const SourceFolder& folder) { return sizes.at(folder.name); });
  const std::vector<Folders> order = {{u"($Inbox)\\"},
                                      {u"Projects\\", u"Projects\\2009\\"},
                                      {u"($Sent)\\"},
                                      {u"($Drafts)\\"},
                                      {u"($ToDo)\\"}};
  ASSERT_EQ(tasks.size(), order.size());
  for (std::size_t i = 0; i < tasks.size(); ++i) EXPECT_EQ(Names(tasks[i].task.folders), order[i]) << i;
}

TEST(WorkPlan, QueueHandsOutFreeKeysInPlanOrder) {
  auto task = [](const char16_t* key) { return PlannedTask{0, {}, key}; };
  TaskQueue queue({task(u"A"), task(u"B"), task(u"A"), task(u"C"), task(u"A")});
  EXPECT_EQ(queue.Take(), 0u);
  EXPECT_EQ(queue.Take(), 1u);
  EXPECT_EQ(queue.Take(), 3u);  // task 2 waits for task 0, whose folders it shares
  EXPECT_EQ(queue.Take(), std::nullopt);
  queue.Finish(1);
  EXPECT_EQ(queue.Take(), std::nullopt);
  queue.Finish(0);
  EXPECT_EQ(queue.Take(), 2u);  // before task 4 of the same key
  EXPECT_FALSE(queue.Drained());
  queue.Append({task(u"D")});
  EXPECT_EQ(queue.Take(), 5u);
  EXPECT_EQ(queue.TakeRest(), (std::vector<std::size_t>{4}));
  EXPECT_TRUE(queue.Drained());
  EXPECT_EQ(queue.Take(), std::nullopt);
}

}  // namespace
}  // namespace ostrel
