// The private Slurm cluster of the batch tests itself: a job array submitted with sbatch --wait
// runs every element, and an element requeued while it runs starts again.
#include <gtest/gtest.h>

#include <thread>

#include "support/slurm_cluster.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// Polls every 100 ms. It returns true as soon as the file exists, even if it already exists at the
// first check, and returns false once the timeout has passed without it.
bool WaitForFile(const std::string& path, std::chrono::seconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!FileExists(path)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// An array of three elements logging to dir/<index>.log. Element 1, on its first start, names
// itself in dir/running and waits until it is requeued when hold is set.
std::string ArrayScript(const std::string& dir, bool hold) {
  // hold is written into the script as the shell word true or false, so the check happens inside
  // the job. The name is written to running.tmp and then moved, so the test never reads a
  // half-written file. Append mode keeps both starts of a requeued element in one log.
  return "#!/bin/sh\n"
         "#SBATCH --array=0-2\n"
         "#SBATCH --requeue\n"
         "#SBATCH --open-mode=append\n"
         "#SBATCH --output=" +
         dir +
         "/%a.log\n"
         "echo \"start ${SLURM_RESTART_COUNT:-0}\"\n"
         "if " +
         std::string(hold ? "true" : "false") +
         " && [ \"$SLURM_ARRAY_TASK_ID\" = 1 ] && [ \"${SLURM_RESTART_COUNT:-0}\" = 0 ]; then\n"
         "  echo \"${SLURM_ARRAY_JOB_ID}_1\" >" +
         dir +
         "/running.tmp\n"
         "  mv " +
         dir + "/running.tmp " + dir +
         "/running\n"
         "  sleep 600\n"
         "fi\n"
         "echo end\n";
}

class SlurmClusterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the cluster cannot start here, the test is skipped and reports the reason; it does not
    // fail.
    if (const auto why = SlurmCluster::CannotStart()) GTEST_SKIP() << *why;
    dir_ = MakeTempFolder("slurm");
    cluster_.emplace(dir_ + "/cluster");
  }
  std::string dir_;
  std::optional<SlurmCluster> cluster_;
};

TEST_F(SlurmClusterTest, SbatchWaitRunsEveryElementOfAnArray) {
  WriteFile(dir_ + "/array.sh", ArrayScript(dir_, false));
  int rc = -1;
  // sbatch --wait returns only after every element of the array has ended.
  const std::string log = cluster_->Run("sbatch --wait " + dir_ + "/array.sh", &rc);
  EXPECT_EQ(rc, 0) << log << cluster_->Diagnosis();
  for (const char* element : {"/0.log", "/1.log", "/2.log"})
    EXPECT_EQ(ReadFile(dir_ + element), "start 0\nend\n");
}

TEST_F(SlurmClusterTest, ARequeuedRunningElementStartsAgain) {
  WriteFile(dir_ + "/array.sh", ArrayScript(dir_, true));
  int rc = -1;
  // Without --wait, sbatch returns at once, and element 1 can be requeued while it sleeps.
  const std::string log = cluster_->Run("sbatch --parsable " + dir_ + "/array.sh", &rc);
  ASSERT_EQ(rc, 0) << log;
  ASSERT_TRUE(WaitForFile(dir_ + "/running", std::chrono::seconds(60))) << cluster_->Diagnosis();
  std::string element = ReadFile(dir_ + "/running");
  // Drops the newline that echo wrote, which leaves "<job id>_1".
  element.pop_back();
  EXPECT_EQ(cluster_->JobState(element), "RUNNING");
  cluster_->Requeue(element);
  ASSERT_TRUE(cluster_->WaitUntilIdle(std::chrono::seconds(120))) << cluster_->Diagnosis();
  EXPECT_EQ(cluster_->JobState(element), "COMPLETED") << cluster_->Diagnosis();
  EXPECT_EQ(ReadFile(dir_ + "/0.log"), "start 0\nend\n");
  EXPECT_EQ(ReadFile(dir_ + "/2.log"), "start 0\nend\n");
  const std::string requeued = ReadFile(dir_ + "/1.log");
  EXPECT_EQ(requeued.rfind("start 0\n", 0), 0u) << requeued;
  EXPECT_NE(requeued.find("DUE TO JOB REQUEUE"), std::string::npos) << requeued;
  // The log must end with "start 1\nend\n", which is 8 + 4 = 12 characters. The ASSERT keeps
  // substr in range.
  ASSERT_GE(requeued.size(), 12u);
  EXPECT_EQ(requeued.substr(requeued.size() - 12), "start 1\nend\n") << requeued;
}

}  // namespace
}  // namespace ostrel::test
