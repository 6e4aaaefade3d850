// The Slurm batch script of a plan, run by a shell as Slurm runs it, with stand-ins for sbatch
// and ostrelconv that record their arguments: every element runs its own task, and only the
// first start of element 0 submits the merge. Paths with quotes, spaces and "$" are passed on
// as they are.
#include "batch/slurm_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "support/test_env.h"

namespace ostrel {
namespace {

using Args = std::vector<std::string>;

// A program that appends its arguments, one per line, to the file $RECORD_DIR/<name>.
void WriteRecorder(const std::string& path, const std::string& name) {
  test::WriteFile(
      path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >>\"$RECORD_DIR/" + name + "\"\n");
  ::chmod(path.c_str(), 0755);
}

Args Recorded(const std::string& path) {
  Args args;
  std::istringstream in(test::ReadFile(path));
  for (std::string line; std::getline(in, line);) args.push_back(line);
  return args;
}

class SlurmScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempFolder("script");
    ASSERT_EQ(::mkdir((dir_ + "/bin o'strel").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir_ + "/fakebin").c_str(), 0755), 0);
    program_ = dir_ + "/bin o'strel/ostrelconv";
    plan_path_ = dir_ + "/plans $HOME `x`.json";
    WriteRecorder(program_, "ostrelconv");
    WriteRecorder(dir_ + "/fakebin/sbatch", "sbatch");
    plan_.tasks.resize(3);
    plan_.settings.jobs = 2;
    script_ = SlurmScript(plan_, plan_path_, program_);
    test::WriteFile(dir_ + "/job.sh", script_);
  }

  // Runs the script as array element `element` (its restart count given) in a fresh record folder.
  void RunElement(int element, int restarts) {
    record_ = test::MakeTempFolder("record");
    int rc = -1;
    const std::string log = test::RunCapture(
        "env -i PATH='" + dir_ + "/fakebin:/usr/bin:/bin' RECORD_DIR='" + record_ +
            "' SLURM_ARRAY_JOB_ID=77 " + "SLURM_ARRAY_TASK_ID=" + std::to_string(element) +
            " SLURM_RESTART_COUNT=" + std::to_string(restarts) + " sh '" + dir_ + "/job.sh' 2>&1",
        &rc);
    ASSERT_EQ(rc, 0) << log;
  }

  std::string dir_, program_, plan_path_, script_, record_;
  BatchPlan plan_;
};

TEST_F(SlurmScriptTest, AsksForOneElementPerTaskWithTheWorkersAsCpus) {
  EXPECT_TRUE(script_.starts_with("#!/bin/sh\n"));
  for (const char* line : {"\n#SBATCH --array=0-2\n", "\n#SBATCH --cpus-per-task=2\n",
                           "\n#SBATCH --requeue\n", "\n#SBATCH --open-mode=append\n"})
    EXPECT_NE(script_.find(line), std::string::npos) << line;
}

TEST_F(SlurmScriptTest, TheFirstStartOfElementZeroSubmitsTheMergeAfterTheWholeArray) {
  RunElement(0, 0);
  EXPECT_EQ(Recorded(record_ + "/ostrelconv"), (Args{"--run-task", plan_path_, "--task", "0"}));
  const Args submitted = Recorded(record_ + "/sbatch");
  ASSERT_EQ(submitted.size(), 5u);
  EXPECT_EQ(submitted[0], "--job-name=ostrel-merge");
  EXPECT_EQ(submitted[1], "--dependency=afterany:77");
  ASSERT_TRUE(submitted[4].starts_with("--wrap=")) << submitted[4];
  // The merge job's one-line script, run by a shell as sbatch --wrap has it run.
  test::WriteFile(dir_ + "/merge.sh", submitted[4].substr(7) + "\n");
  int rc = -1;
  test::RunCapture("RECORD_DIR='" + record_ + "' sh '" + dir_ + "/merge.sh'", &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Recorded(record_ + "/ostrelconv"),
            (Args{"--run-task", plan_path_, "--task", "0", "--merge", plan_path_}));
}

TEST_F(SlurmScriptTest, OtherElementsAndRestartsOnlyRunTheirTask) {
  for (const auto& [element, restarts] : {std::pair{0, 1}, std::pair{2, 0}}) {
    RunElement(element, restarts);
    EXPECT_EQ(Recorded(record_ + "/ostrelconv"),
              (Args{"--run-task", plan_path_, "--task", std::to_string(element)}));
    EXPECT_FALSE(test::FileExists(record_ + "/sbatch")) << element;
  }
}

}  // namespace
}  // namespace ostrel
