// Plans run task by task and on a private Slurm cluster, through the real print chain: the
// merged result against a one-machine run of the same sources, and tasks started again after
// they were killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>
#include <tuple>

#include "batch/plan_file.h"
#include "e2e_support.h"
#include "report/report_reader.h"
#include "support/slurm_cluster.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

using test::ReadFile;

std::string Plan(const std::string& work) { return Quote(work + "/plan.json"); }

// The rows of a report by item, without what differs between two conversions of the same item
// (the PDF's bytes: its size and SHA-256 hold its creation time).
std::map<ItemKey, std::string> Rows(const std::string& report_path, long* records) {
  std::string error;
  const std::optional<Report> report = ReadReport(report_path, &error);
  EXPECT_TRUE(report) << error;
  std::map<ItemKey, std::string> rows;
  if (!report) return rows;
  *records = static_cast<long>(report->items.size());
  for (const ItemRecord& r : report->items) {
    std::string row = std::string(KindWord(r.kind)) + "|" + r.subject + "|" + r.sender + "|" + r.date + "|" +
                      r.pdf + "|" + std::to_string(r.pages) + "|" + r.attachment_folder + "|" +
                      std::string(StatusWord(r.status)) + "|" + r.reason;
    for (const AttachmentRecord& a : r.attachments) row += "|" + a.name + "=" + a.path;
    rows[r.key] = row;
  }
  return rows;
}

// Three mailboxes of different sizes, and the one-machine run of them (one worker) that a
// batch run must match.
class BatchRuns : public ::testing::Test {
 protected:
  void SetUp() override { InstallPrinter(); }

  // The mailboxes, made once for every case.
  static const std::string& Work() {
    static const std::string work = [] {
      const std::string w = test::MakeTempFolder("batch");
      for (const auto& [name, items, seed] :
           {std::tuple{"/big.nsf", 16, 3u}, {"/mid.nsf", 6, 4u}, {"/small.nsf", 3, 5u}})
        GenerateMailbox("bench", w + name, items, seed);
      return w;
    }();
    return work;
  }
  static std::string Sources() {
    return Quote(Work() + "/big.nsf") + " " + Quote(Work() + "/mid.nsf") + " " + Quote(Work() + "/small.nsf");
  }
  // Plans the three mailboxes into dir/out as tasks tasks.
  static void MakePlan(const std::string& dir, int tasks) {
    const CommandResult plan = RunOstrelconv("--plan " + Plan(dir) + " --convert " + Sources() + " --dest " +
                                             Quote(dir + "/out") + " --tasks " + std::to_string(tasks));
    ASSERT_EQ(plan.exit_code, 0) << plan.err;
    ASSERT_NE(plan.out.find(", " + std::to_string(tasks) + " task(s)\n"), std::string::npos) << plan.out;
  }
  // The one-machine run, made once.
  static const std::string& OneMachine() {
    static const std::string dir = [] {
      const std::string d = test::MakeTempFolder("one");
      const CommandResult r = RunOstrelconv("--convert " + Sources() + " --dest " + Quote(d + "/out") +
                                            " --jobs 1 --report " + Quote(d + "/report.jsonl"));
      EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
      return d;
    }();
    return dir;
  }
  // The merge of dir's plan is whole and holds what the one-machine run made: the same tree
  // and the same rows, each item once.
  static void ExpectSameAsOneMachine(const std::string& dir) {
    const CommandResult merge = RunOstrelconv("--merge " + Plan(dir));
    EXPECT_EQ(merge.exit_code, 0) << merge.out << merge.err;
    EXPECT_NE(merge.out.find("Items not converted whole: 0\n"), std::string::npos) << merge.out;
    EXPECT_EQ(TreeBelow(dir + "/out"), TreeBelow(OneMachine() + "/out"));
    long merged_records = 0, one_records = 0;
    const auto merged = Rows(dir + "/out.report.jsonl", &merged_records);
    const auto one = Rows(OneMachine() + "/report.jsonl", &one_records);
    EXPECT_EQ(merged_records, one_records);  // with equal maps: no item twice
    EXPECT_EQ(merged.size(), one.size());
    for (const auto& [key, row] : one) {
      const auto found = merged.find(key);
      ASSERT_NE(found, merged.end()) << key.source << " " << key.folder << " " << key.entry;
      EXPECT_EQ(found->second, row) << key.source << " " << key.folder << " " << key.entry;
    }
  }
};

TEST_F(BatchRuns, TasksRunByHandMergeWholeAndATaskRunAgainConvertsNothingTwice) {
  const std::string dir = test::MakeTempFolder("byhand");
  MakePlan(dir, 3);
  const CommandResult first = RunOstrelconv("--run-task " + Plan(dir) + " --task 1");
  EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
  const CommandResult early = RunOstrelconv("--merge " + Plan(dir));
  EXPECT_EQ(early.exit_code, 1);
  EXPECT_NE(early.out.find("Tasks finished: 1 of 3\n  task 0: never ran\n  task 2: never ran\n"),
            std::string::npos)
      << early.out;
  for (const char* k : {"0", "2"}) {
    const CommandResult r = RunOstrelconv("--run-task " + Plan(dir) + " --task " + k + " --jobs 2");
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  }
  const CommandResult again = RunOstrelconv("--run-task " + Plan(dir) + " --task 1");
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_NE(again.out.find("Items converted: 0\n"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Items already converted: "), std::string::npos) << again.out;
  ExpectSameAsOneMachine(dir);
}

// The private cluster, started once for the cases that need it.
class SlurmBatchRuns : public BatchRuns {
 protected:
  static void SetUpTestSuite() {
    if (test::SlurmCluster::CannotStart()) return;
    cluster_ = new test::SlurmCluster(test::MakeTempFolder("slurm") + "/cluster");
  }
  static void TearDownTestSuite() {
    delete cluster_;
    cluster_ = nullptr;
  }
  void SetUp() override {
    if (const auto why = test::SlurmCluster::CannotStart()) GTEST_SKIP() << *why;
    BatchRuns::SetUp();
  }

  // Writes the plan's batch script and submits it from dir (where Slurm puts the elements'
  // output); its job ID.
  static std::string Submit(const std::string& dir, const std::string& how) {
    const CommandResult script = RunOstrelconv("--slurm-script " + Plan(dir));
    EXPECT_EQ(script.exit_code, 0) << script.err;
    test::WriteFile(dir + "/convert.sbatch", script.out);
    int rc = -1;
    const std::string out =
        cluster_->Run("sbatch --chdir=" + Quote(dir) + " " + how + " " + Quote(dir + "/convert.sbatch"), &rc);
    EXPECT_EQ(rc, 0) << out << cluster_->Diagnosis();
    return out.substr(0, out.find_first_of(";\n"));
  }

  static test::SlurmCluster* cluster_;
};
test::SlurmCluster* SlurmBatchRuns::cluster_ = nullptr;

TEST_F(SlurmBatchRuns, AnArrayOfSixTasksAndItsMergeMatchAOneMachineRun) {
  const std::string dir = test::MakeTempFolder("array");
  MakePlan(dir, 6);
  Submit(dir, "--wait --parsable");
  // sbatch --wait returns with the array; the merge job follows it.
  ASSERT_TRUE(cluster_->WaitUntilIdle(std::chrono::seconds(300))) << cluster_->Diagnosis();
  int rc = -1;
  const std::string merge_log = cluster_->Run("cat " + Quote(dir) + "/slurm-*.out", &rc);
  EXPECT_NE(merge_log.find("Tasks finished: 6 of 6\n"), std::string::npos) << merge_log;
  ExpectSameAsOneMachine(dir);
}

TEST_F(SlurmBatchRuns, AnElementKilledMidRunAndRequeuedGoesOnAndTheMergeIsWhole) {
  const std::string dir = test::MakeTempFolder("requeue");
  MakePlan(dir, 6);
  std::string error;
  const std::optional<BatchPlan> plan = ReadPlanFile(dir + "/plan.json", &error);
  ASSERT_TRUE(plan) << error;
  const std::string job = Submit(dir, "--parsable");
  // Task 0, the largest, is killed once it has recorded an item and before it ends.
  const std::string report = dir + "/out.tasks/task-0.jsonl";
  auto recorded = [&] {
    const std::string text = test::FileExists(report) ? ReadFile(report) : "";
    return static_cast<long>(std::count(text.begin(), text.end(), '\n')) - 1;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  while (recorded() < 1 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_GE(recorded(), 1) << cluster_->Diagnosis();
  ASSERT_LT(recorded(), plan->tasks[0].items) << "task 0 ended before it could be killed";
  cluster_->Requeue(job + "_0");
  ASSERT_TRUE(cluster_->WaitUntilIdle(std::chrono::seconds(300))) << cluster_->Diagnosis();
  EXPECT_TRUE(test::FileExists(dir + "/out.tasks/task-0.end"));
  const std::string log = ReadFile(dir + "/slurm-" + job + "_0.out");
  EXPECT_NE(log.find("Items already converted: "), std::string::npos) << log;
  ExpectSameAsOneMachine(dir);
}

}  // namespace
}  // namespace ostrel::e2e
