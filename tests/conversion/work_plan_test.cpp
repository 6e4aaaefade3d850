/*
 * Tests the planning of a conversion's work. PlanSource groups one source's folders into tasks,
 * one per first output level, each with a key that follows the destination and output folder name.
 * SplitLargeFolders turns a folder far larger than its share into parts, and OrderLargestFirst
 * sorts tasks by their summed entry counts. TaskQueue then hands out task indices so that tasks of
 * one key never run side by side, except the parts of one split folder.
 */
#include "conversion/work_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace ostrel {
namespace {

using Folders = std::vector<std::u16string>;

// Folders addressed by name alone.
std::vector<SourceFolder> Named(const Folders& names) {
  std::vector<SourceFolder> folders;
  // Each folder gets only its name, so its entries keep their default, which counts as whole in
  // the split test below.
  for (const std::u16string& name : names) folders.push_back({name});
  return folders;
}

// Reduces tasks to their folders' names in order, so whole groups compare with plain vector
// equality.
Folders Names(const std::vector<SourceFolder>& folders) {
  Folders names;
  for (const SourceFolder& folder : folders) names.push_back(folder.name);
  return names;
}

TEST(WorkPlan, FoldersSharingTheirFirstOutputLevelStayTogetherInListOrder) {
  const WorkerTask whole{u"/m/jdoe.nsf", u"", u"/out", u"JDOE",
                         Named({u"($Inbox)\\", u"Projects\\", u"($Sent)\\", u"Projects\\2009\\", u"Inbox\\",
                                u"a/b\\", u"Проекты\\", u"a_b\\x\\", u"projects\\"})};
  // Source index 3 must be carried into every task; nine folders should fold into six groups.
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
    // Every group of one source gets its own key.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(tasks[i].key, tasks[j].key);
  }
  // A source with no folders plans no task at all.
  EXPECT_TRUE(PlanSource(0, {u"/m/e.nsf", u"", u"/out", u"E", {}}).empty());
}

TEST(WorkPlan, SourcesWithTheSameOutputFolderShareKeys) {
  const auto a = PlanSource(0, {u"/x/jdoe.nsf", u"", u"/out", u"JDOE", Named({u"($Inbox)\\"})});
  const auto b = PlanSource(1, {u"/y/jdoe.nsf", u"", u"/out", u"JDOE", Named({u"($Inbox)\\"})});
  const auto c = PlanSource(2, {u"/y/jdoe.nsf", u"", u"/out", u"JDOE2", Named({u"($Inbox)\\"})});
  // The key ignores the source path: a and b differ only in it and share a key, while c, with
  // another output folder name, does not.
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
  // Keys by index: 0 A, 1 B, 2 A, 3 C, 4 A.
  TaskQueue queue({task(u"A"), task(u"B"), task(u"A"), task(u"C"), task(u"A")});
  EXPECT_EQ(queue.Take(), 0u);
  EXPECT_EQ(queue.Take(), 1u);
  EXPECT_EQ(queue.Take(), 3u);  // task 2 waits for task 0, whose folders it shares
  // Tasks 2 and 4 both wait on key A, held by task 0.
  EXPECT_EQ(queue.Take(), std::nullopt);
  queue.Finish(1);
  // Finishing task 1 frees key B, which nothing waiting needs.
  EXPECT_EQ(queue.Take(), std::nullopt);
  queue.Finish(0);
  EXPECT_EQ(queue.Take(), 2u);  // before task 4 of the same key
  EXPECT_FALSE(queue.Drained());
  // Appended tasks take the next indices, so D is 5.
  queue.Append({task(u"D")});
  EXPECT_EQ(queue.Take(), 5u);
  // TakeRest returns task 4 even while key A is held by task 2; afterwards the queue counts as
  // drained though tasks 2 and 5 were never finished.
  EXPECT_EQ(queue.TakeRest(), (std::vector<std::size_t>{4}));
  EXPECT_TRUE(queue.Drained());
  EXPECT_EQ(queue.Take(), std::nullopt);
}

// A part as "name first-end" (end -1: to the folder's end), a whole folder as its name.
std::u16string PartText(const SourceFolder& folder) {
  // A part prints its end as -1 when it runs to the folder's end, giving text such as "500--1".
  if (folder.entries.Whole()) return folder.name;
  const std::string range =
      " " + std::to_string(folder.entries.first) + "-" + std::to_string(folder.entries.end);
  return folder.name + std::u16string(range.begin(), range.end());
}

TEST(WorkPlan, OnlyFoldersFarLargerThanTheirShareAreSplitIntoPartsOfAFewHundred) {
  struct Case {
    const char* what;
    int jobs;
    std::vector<std::pair<std::u16string, long>> sizes;  // folders in list order
    std::vector<Folders> tasks;                          // after the split and the order, largest first
  };
  // Parts must hold at least 200 entries: 700 entries over four jobs give three parts of 233, 233
  // and 234, and 399 cannot give two. The last part takes the remainder and, being largest, sorts
  // first, as with 471 split into 235 and 236.
  const std::vector<Case> cases = {
      {"one large folder, two jobs: two halves",
       2,
       {{u"($Inbox)\\", 1000}, {u"($Sent)\\", 30}},
       {{u"($Inbox)\\ 0-500"}, {u"($Inbox)\\ 500--1"}, {u"($Sent)\\"}}},
      {"odd size: the parts differ by one, the larger first",
       2,
       {{u"($Inbox)\\", 471}},
       {{u"($Inbox)\\ 235--1"}, {u"($Inbox)\\ 0-235"}}},
      {"too small to give two parts of 200", 2, {{u"($Inbox)\\", 399}}, {{u"($Inbox)\\"}}},
      {"no more than its share: a quarter of the entries with two jobs",
       2,
       {{u"($Inbox)\\", 500}, {u"($Sent)\\", 500}, {u"($Drafts)\\", 500}, {u"Projects\\", 500}},
       {{u"($Inbox)\\"}, {u"($Sent)\\"}, {u"($Drafts)\\"}, {u"Projects\\"}}},
      {"four jobs, but parts of at least 200",
       4,
       {{u"($Inbox)\\", 700}, {u"($Sent)\\", 10}},
       {{u"($Inbox)\\ 466--1"}, {u"($Inbox)\\ 0-233"}, {u"($Inbox)\\ 233-466"}, {u"($Sent)\\"}}},
      {"a split folder leaves its group, which keeps the others",
       2,
       {{u"Projects\\", 900}, {u"Projects\\2009\\", 50}, {u"($Sent)\\", 40}},
       {{u"Projects\\ 0-450"}, {u"Projects\\ 450--1"}, {u"Projects\\2009\\"}, {u"($Sent)\\"}}},
      {"one job: nothing split", 1, {{u"($Inbox)\\", 5000}}, {{u"($Inbox)\\"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folders names;
    for (const auto& [name, size] : c.sizes) names.push_back(name);
    std::vector<PlannedTask> tasks = PlanSource(0, {u"/m/a.nsf", u"", u"/out", u"A", Named(names)});
    const auto entries = [&](const SourceFolder& folder) {
      return std::find_if(c.sizes.begin(), c.sizes.end(),
                          [&](const auto& s) { return s.first == folder.name; })
          ->second;
    };
    // Starting the counter at 7 shows that the split numbers parts from the value passed in and
    // moves it past each number it uses.
    std::size_t next_part = 7;
    SplitLargeFolders(tasks, c.jobs, entries, next_part);
    OrderLargestFirst(tasks, entries);
    std::vector<Folders> got;
    std::set<std::size_t> parts;
    for (const PlannedTask& task : tasks) {
      Folders folders;
      for (const SourceFolder& folder : task.task.folders) folders.push_back(PartText(folder));
      got.push_back(folders);
      // A part_of of zero marks a task that is not a part.
      if (task.part_of) parts.insert(task.part_of);
      EXPECT_EQ(task.part_of != 0, !task.task.folders[0].entries.Whole());
    }
    EXPECT_EQ(got, c.tasks);
    // The parts of the one split folder share their number, and the next is past it.
    EXPECT_EQ(parts.size(), next_part - 7);
    if (!parts.empty()) EXPECT_EQ(*parts.begin(), 7u);
  }
}

TEST(WorkPlan, PartsOfOneFolderRunTogetherButNotWithOtherTasksOfTheirKey) {
  // Builds a task with only a key and the number of the split folder it belongs to.
  auto task = [](const char16_t* key, std::size_t part_of) { return PlannedTask{0, {}, key, part_of}; };
  // Tasks 0 and 1 are parts of folder 1, task 2 is unsplit under key A, task 3 is a part of folder
  // 2, and task 4 is under key B.
  TaskQueue queue({task(u"A", 1), task(u"A", 1), task(u"A", 0), task(u"A", 2), task(u"B", 0)});
  EXPECT_EQ(queue.Take(), 0u);
  EXPECT_EQ(queue.Take(), 1u);  // the second part of the same folder, at once
  // Tasks 2 and 3 are skipped, as key A is held by the parts of folder 1.
  EXPECT_EQ(queue.Take(), 4u);  // the rest of key A waits for both parts
  queue.Finish(0);
  EXPECT_EQ(queue.Take(), std::nullopt);
  queue.Finish(1);
  EXPECT_EQ(queue.Take(), 2u);
  // Task 3 is a part of another split folder, so it waits while the unsplit task 2 holds key A.
  EXPECT_EQ(queue.Take(), std::nullopt);  // another split folder of key A: not beside it
  queue.Finish(2);
  EXPECT_EQ(queue.Take(), 3u);
  EXPECT_TRUE(queue.Drained());
}

}  // namespace
}  // namespace ostrel
