// The batch script that runs a plan on Slurm: a job array with one element per task, each an
// ordinary run of ostrelconv (--run-task), and a merge (--merge) that runs once every element
// has ended.
#pragma once

#include <string>

#include "batch/batch_plan.h"

namespace ostrel {

// The script for "sbatch SCRIPT". plan_path and program (the ostrelconv the nodes run) are
// absolute; they are quoted for the shell, so any path is taken as it is. The array is
// 0..tasks-1 with the plan's jobs as CPUs per task; elements may be requeued (a killed or
// preempted one starts again and resumes) and append to their output files. The first start
// of element 0 submits the merge with a dependency on the whole array ("afterany": it runs
// when every element has ended, whether well or not).
std::string SlurmScript(const BatchPlan& plan, const std::string& plan_path, const std::string& program);

// text as one word for a POSIX shell: in single quotes, each "'" written as '\''.
std::string ShellWord(const std::string& text);

}  // namespace ostrel
