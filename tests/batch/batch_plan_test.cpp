// Cutting a conversion into tasks for a batch engine, the plan file and the checks a task makes
// before it converts.
#include "batch/batch_plan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <map>
#include <set>

#include "batch/plan_checks.h"
#include "batch/plan_file.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using Folders = std::vector<std::u16string>;

// Folder names in task order, the form in which the expected cases give them.
Folders Names(const std::vector<SourceFolder>& folders) {
  Folders names;
  for (const SourceFolder& f : folders) names.push_back(f.name);
  return names;
}

// A source of one group per entry of sizes; group k holds the folder "F<k>\".
MeasuredSource Source(const std::u16string& output_folder, const std::vector<long>& sizes) {
  MeasuredSource s{output_folder, {}};
  for (std::size_t k = 0; k < sizes.size(); ++k)
    s.groups.push_back(
        {{{u"F" + std::u16string(1, static_cast<char16_t>(u'0' + k)) + u"\\", static_cast<long>(k)}},
         sizes[k]});
  return s;
}

// Every folder of every source is converted by exactly one task, whole sources with all their
// folders, and no output folder is written by two tasks unless they hold different groups of
// one source.
void ExpectEveryFolderOnce(const std::vector<MeasuredSource>& sources, const std::vector<BatchTask>& tasks) {
  // converted counts how often each pair of source index and folder name is converted. writers
  // lists, per output folder, the tasks that hold some source of it whole.
  std::map<std::pair<std::size_t, std::u16string>, int> converted;
  std::map<std::u16string, std::set<std::size_t>> writers;  // output folder -> tasks writing it whole
  for (std::size_t t = 0; t < tasks.size(); ++t) {
    const BatchTask& task = tasks[t];
    EXPECT_FALSE(task.sources.empty());
    EXPECT_TRUE(std::is_sorted(task.sources.begin(), task.sources.end()));
    // A task with folders is part of a split source. It must hold exactly that one source, only
    // its listed folders count, and it is left out of writers, so parts of one source may share an
    // output folder.
    if (!task.folders.empty()) {
      ASSERT_EQ(task.sources.size(), 1u);
      for (const SourceFolder& f : task.folders) ++converted[{task.sources[0], f.name}];
      continue;
    }
    for (std::size_t s : task.sources) {
      writers[sources[s].output_folder].insert(t);
      for (const FolderGroup& g : sources[s].groups)
        for (const SourceFolder& f : g.folders) ++converted[{s, f.name}];
    }
  }
  // A folder that no task converts is counted as 0 and fails, with its source index shown.
  for (std::size_t s = 0; s < sources.size(); ++s)
    for (const FolderGroup& g : sources[s].groups)
      for (const SourceFolder& f : g.folders) EXPECT_EQ((converted[{s, f.name}]), 1) << s;
  // Whole sources that share an output folder must therefore sit in one task.
  for (const auto& [folder, by] : writers) EXPECT_EQ(by.size(), 1u);
  // Tasks come out ordered by items, largest first.
  for (std::size_t t = 1; t < tasks.size(); ++t) EXPECT_GE(tasks[t - 1].items, tasks[t].items);
}

// One packing case: the sources, the task limit, and the exact tasks expected.
struct CutCase {
  const char* name;
  std::vector<MeasuredSource> sources;
  std::size_t max_tasks;
  // Per task, largest first: its sources and (for a split source) its folders.
  std::vector<std::pair<std::vector<std::size_t>, Folders>> expected;
};

TEST(CutTasks, BalancesByItemsLargestFirstAndKeepsOutputFoldersWhole) {
  // Worked packing for the second case, with two tasks: 5 goes to task 0, then 4 and 3 to task 1
  // (7), 2 to task 0 (7), and 1 to task 0 on the tie. That gives {0,3,4} with 8 items and {1,2}
  // with 7. In the third case A's two parts hold 40+10 and 30+20, 50 items each, and B and C share
  // the last task. The two sources of one output folder stay whole together, so only two of four
  // tasks are used. In the last case C's 7 items come first, then the empty sources in order.
  const std::vector<CutCase> cases = {
      {"one task per source when there are more tasks than groups",
       {Source(u"A", {10}), Source(u"B", {30}), Source(u"C", {20})},
       6,
       {{{1}, {}}, {{2}, {}}, {{0}, {}}}},
      {"whole sources packed onto the least loaded task",
       {Source(u"A", {5}), Source(u"B", {4}), Source(u"C", {3}), Source(u"D", {2}), Source(u"E", {1})},
       2,
       {{{0, 3, 4}, {}}, {{1, 2}, {}}}},
      {"a large source split by groups, the small ones together",
       {Source(u"A", {40, 30, 20, 10}), Source(u"B", {10}), Source(u"C", {10})},
       3,
       {{{0}, {u"F0\\", u"F3\\"}}, {{0}, {u"F1\\", u"F2\\"}}, {{1, 2}, {}}}},
      {"a split source alone gets every task",
       {Source(u"A", {10, 10, 10, 10})},
       2,
       {{{0}, {u"F0\\", u"F2\\"}}, {{0}, {u"F1\\", u"F3\\"}}}},
      {"sources with the same output folder stay in one task, never split",
       {Source(u"JDOE", {50, 50}), Source(u"JDOE", {50, 50}), Source(u"X", {1})},
       4,
       {{{0, 1}, {}}, {{2}, {}}}},
      {"one task holds everything", {Source(u"A", {40, 30}), Source(u"B", {1})}, 1, {{{0, 1}, {}}}},
      {"a source without folders or items still gets a task",
       {Source(u"A", {}), Source(u"B", {0, 0}), Source(u"C", {7})},
       3,
       {{{2}, {}}, {{0}, {}}, {{1}, {}}}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is checked against the general rules first, then task by task against its exact
    // layout.
    const std::vector<BatchTask> tasks = CutTasks(c.sources, c.max_tasks);
    ExpectEveryFolderOnce(c.sources, tasks);
    ASSERT_EQ(tasks.size(), c.expected.size());
    for (std::size_t t = 0; t < tasks.size(); ++t) {
      // sources holds indexes into c.sources in ascending order, as ExpectEveryFolderOnce
      // requires.
      EXPECT_EQ(tasks[t].sources, c.expected[t].first) << t;
      EXPECT_EQ(Names(tasks[t].folders), c.expected[t].second) << t;
    }
  }
}

TEST(CutTasks, ManySourcesOfUnevenSizeComeOutWholeAndBalanced) {
  std::vector<MeasuredSource> sources;
  long total = 0;
  // Source i has 1 + i % 5 groups of 1 to 50 items each. Its output folder is S plus a letter and
  // a digit taken from i, distinct for all 40 sources, so no two sources are forced into one task.
  for (int i = 0; i < 40; ++i) {
    std::vector<long> groups;
    for (int g = 0; g < 1 + i % 5; ++g) groups.push_back(1 + (i * 7 + g * 13) % 50);
    for (long n : groups) total += n;
    sources.push_back(Source(u"S" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                 std::u16string(1, static_cast<char16_t>(u'0' + i / 26)),
                             groups));
  }
  const std::vector<BatchTask> tasks = CutTasks(sources, 8);
  ExpectEveryFolderOnce(sources, tasks);
  ASSERT_EQ(tasks.size(), 8u);
  long sum = 0;
  for (const BatchTask& t : tasks) sum += t.items;
  // The items of all tasks add up to the total, so nothing is lost or counted twice.
  EXPECT_EQ(sum, total);
  // Largest-first packing keeps every task near its share.
  EXPECT_LE(tasks.front().items - tasks.back().items, total / 8 / 4)
      << tasks.front().items << " " << tasks.back().items;
}

// Settings are given values a round trip must carry. The 19-digit modification time needs 64 bits,
// the second source's path and output folder carry non-ASCII letters and quotes, and task 0 is
// part of a split source with a negative folder number.
BatchPlan SamplePlan() {
  BatchPlan plan;
  plan.version = ProgramVersion();
  plan.destination = "/srv/out";
  plan.settings.run.saving_mode = SavingMode::RtfBest;
  plan.settings.run.show_all_views = true;
  plan.settings.run.pdf.paper_size = u"letter";
  plan.settings.run.pdf.engine = PdfEngine::Direct;
  plan.settings.run.pdf.encryption_method = EncryptionMethod::Aes256;
  plan.settings.run.pdf.embed_attachments = true;
  plan.settings.run.pdf.encrypt = true;
  plan.settings.run.pdf.allow_copy = false;
  plan.settings.open_password_file = "/secure/open.txt";
  plan.settings.jobs = 3;
  plan.sources = {{"/m/jdoe.nsf", 4096, 1700000000123456789, u"JDOE", 12},
                  {"/m/ärger 'x'.nsf", 10, 5, u"ÄRGER 'X'", 0}};
  // Task 0 holds two folders of source 0 and 8 items; task 1 holds sources 0 and 1 whole, with 4
  // items.
  plan.tasks = {{{0}, {{u"($Inbox)\\", 3}, {u"Projekte\\2009\\", -1}}, 8}, {{0, 1}, {}, 4}};
  return plan;
}

TEST(PlanFile, ReadsBackWhatItWrote) {
  const std::string path = test::MakeTempFolder("plan") + "/plan.json";
  std::string error;
  const BatchPlan plan = SamplePlan();
  ASSERT_TRUE(WritePlanFile(plan, path, &error)) << error;
  const std::optional<BatchPlan> read = ReadPlanFile(path, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->version, plan.version);
  EXPECT_EQ(read->destination, plan.destination);
  const BatchSettings& s = read->settings;
  EXPECT_EQ(s.run.saving_mode, SavingMode::RtfBest);
  EXPECT_TRUE(s.run.show_all_views);
  EXPECT_EQ(s.run.pdf.paper_size, u"letter");
  EXPECT_EQ(s.run.pdf.engine, PdfEngine::Direct);
  EXPECT_EQ(s.run.pdf.encryption_method, EncryptionMethod::Aes256);
  EXPECT_TRUE(s.run.pdf.embed_attachments);
  EXPECT_TRUE(s.run.pdf.encrypt);
  // SamplePlan never sets allow_print, yet it reads back true.
  EXPECT_TRUE(s.run.pdf.allow_print);
  EXPECT_FALSE(s.run.pdf.allow_copy);
  EXPECT_EQ(s.open_password_file, "/secure/open.txt");
  // A password file left unset reads back empty.
  EXPECT_EQ(s.permission_password_file, "");
  EXPECT_EQ(s.jobs, 3);
  ASSERT_EQ(read->sources.size(), 2u);
  EXPECT_EQ(read->sources[0].modified_ns, 1700000000123456789);
  EXPECT_EQ(read->sources[1].path, "/m/ärger 'x'.nsf");
  EXPECT_EQ(read->sources[1].output_folder, u"ÄRGER 'X'");
  ASSERT_EQ(read->tasks.size(), 2u);
  EXPECT_EQ(read->tasks[0].folders, plan.tasks[0].folders);
  EXPECT_EQ(read->tasks[1].sources, plan.tasks[1].sources);
  EXPECT_EQ(read->tasks[1].items, 4);
  // The state folder is the destination with .tasks appended.
  EXPECT_EQ(StateFolder(*read), "/srv/out.tasks");
}

TEST(PlanFile, NeverHoldsAPassword) {
  const std::string path = test::MakeTempFolder("plan") + "/plan.json";
  BatchPlan plan = SamplePlan();
  // Both passwords are set on the plan. The file must hold neither of them, yet must still name
  // the open password file.
  plan.settings.run.pdf.open_password = u"Op3n-S3same";
  plan.settings.run.pdf.permission_password = u"Perm-Secret";
  std::string error;
  ASSERT_TRUE(WritePlanFile(plan, path, &error)) << error;
  const std::string text = test::ReadFile(path);
  EXPECT_EQ(text.find("S3same"), std::string::npos) << text;
  EXPECT_EQ(text.find("Perm-Secret"), std::string::npos) << text;
  EXPECT_NE(text.find("/secure/open.txt"), std::string::npos);
}

TEST(PlanFile, RefusesPlansItCannotTrust) {
  const std::string dir = test::MakeTempFolder("plan");
  std::string error;
  ASSERT_TRUE(WritePlanFile(SamplePlan(), dir + "/good.json", &error)) << error;
  const std::string good = test::ReadFile(dir + "/good.json");
  // Each bad plan is the good file with one piece of text replaced. A piece that is not found
  // fails the case, so these cases follow the writer's exact layout, such as the indentation of
  // the sources array.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"another version", replaced("\"version\": \"" + ProgramVersion() + "\"", "\"version\": \"99.9\""),
       "was made by ostrelconv 99.9; this is ostrelconv " + ProgramVersion() + ": make the plan again"},
      {"not JSON", "{\"version\": ", "is not a plan of ostrelconv"},
      {"a task naming a missing source",
       replaced("\"sources\": [\n        0,\n        1\n      ]", "\"sources\": [0, 7]"),
       "names source 7, which is not in the plan"},
      {"a relative destination", replaced("\"/srv/out\"", "\"out\""), "not an absolute path"},
      {"an unknown mode", replaced("\"rtf-best\"", "\"fast\""), "unknown saving mode"},
      {"no tasks", replaced("\"tasks\": [", "\"tasks\": [], \"x\": ["), "has no task"},
      {"an output folder above the destination", replaced("\"JDOE\"", "\"../../ESCAPED\""),
       "the output folder \"../../ESCAPED\" is not a folder of the destination"},
      {"a FIFO", "", "it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // bad.json is removed first because mkfifo fails on a path that exists, and each case must
    // start from nothing.
    std::filesystem::remove(dir + "/bad.json");
    // A case with no text is made a FIFO instead of a file.
    if (c.text.empty())
      ASSERT_EQ(::mkfifo((dir + "/bad.json").c_str(), 0600), 0);  // no writer: would block
    else
      test::WriteFile(dir + "/bad.json", c.text);
    EXPECT_FALSE(ReadPlanFile(dir + "/bad.json", &error));
    // The error must contain the case's message. For another version, the message names both
    // versions and asks for the plan to be made again.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // A missing plan gives an exact message that carries the system's reason.
  EXPECT_FALSE(ReadPlanFile(dir + "/missing.json", &error));
  EXPECT_EQ(error, "cannot read the plan " + dir + "/missing.json: No such file or directory");
}

TEST(PlanChecks, NamesSourcesThatChangedSincePlanning) {
  const std::string dir = test::MakeTempFolder("src");
  BatchPlan plan;
  // Four sources with the same content, each recorded with its identity as it is at this moment.
  for (const char* name : {"same.nsf", "grown.nsf", "touched.nsf", "gone.nsf"}) {
    test::WriteFile(dir + "/" + name, "mailbox");
    const std::optional<FileIdentity> id = IdentityOf(dir + "/" + name);
    ASSERT_TRUE(id);
    plan.sources.push_back({dir + "/" + name, id->size, id->modified_ns, u"X", 1});
  }
  EXPECT_TRUE(ChangedSources(plan, {0, 1, 2, 3}).empty());
  // grown gains one byte, touched keeps its size but gets an earlier modification time, and gone
  // is removed.
  test::WriteFile(dir + "/grown.nsf", "mailbox!");
  const struct utimbuf earlier { 1000000000, 1000000000 };
  ASSERT_EQ(::utime((dir + "/touched.nsf").c_str(), &earlier), 0);
  ::unlink((dir + "/gone.nsf").c_str());
  // Changes come back in the order of the indexes asked for, one message each.
  const std::vector<std::string> changed = ChangedSources(plan, {0, 1, 2, 3});
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_EQ(changed[0], dir + "/grown.nsf has changed since it was planned (size or modification time)");
  EXPECT_EQ(changed[1], dir + "/touched.nsf has changed since it was planned (size or modification time)");
  EXPECT_EQ(changed[2], dir + "/gone.nsf is gone or not a file");
  // Only the sources named by the indexes are checked, so asking for source 0 alone finds nothing.
  EXPECT_TRUE(ChangedSources(plan, {0}).empty());
  // A directory has no identity.
  EXPECT_FALSE(IdentityOf(dir));
}

TEST(PlanChecks, PreparesWritableTaskFoldersAndRefusesOthers) {
  const std::string dir = test::MakeTempFolder("dest");
  BatchPlan plan;
  // Neither folder exists yet. Both are created, together with their parent out, and the
  // destination is left empty.
  plan.destination = dir + "/out/run1";
  std::string error;
  ASSERT_TRUE(PrepareTaskFolders(plan, &error)) << error;
  EXPECT_TRUE(test::FileExists(dir + "/out/run1"));
  EXPECT_TRUE(test::FileExists(dir + "/out/run1.tasks"));
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/out/run1"));
  // A file where the destination should be: nothing can be made there (root included).
  test::WriteFile(dir + "/file", "x");
  plan.destination = dir + "/file/out";
  EXPECT_FALSE(PrepareTaskFolders(plan, &error));
  // The error names the path that could not be created.
  EXPECT_NE(error.find("cannot create " + dir + "/file/out"), std::string::npos) << error;
}

}  // namespace
}  // namespace ostrel
