/*
 * Produces a POSIX sh script for sbatch: directives for a job array with one element per task, a
 * check that submits the merge job on element 0's first start, and an exec of ostrelconv
 * --run-task with the element's index. The program and plan paths go through ShellWord, so the
 * shell takes them literally.
 */
#include "batch/slurm_script.h"

namespace ostrel {

std::string ShellWord(const std::string& text) {
  std::string word = "'";
  // Inside single quotes only the quote itself is special, so it closes the quotes, adds an
  // escaped quote and reopens them: it's becomes 'it'\''s'.
  for (char c : text) {
    if (c == '\'')
      word += "'\\''";
    else
      word.push_back(c);
  }
  return word + "'";
}

std::string SlurmScript(const BatchPlan& plan, const std::string& plan_path, const std::string& program) {
  const std::string tasks = std::to_string(plan.tasks.size());
  const std::string jobs = std::to_string(plan.settings.jobs);
  // The merge job's script is one line; as --wrap's value it is quoted a second time.
  const std::string merge = "exec " + ShellWord(program) + " --merge " + ShellWord(plan_path);
  // A plan of 4 tasks gives --array=0-3, matching the SLURM_ARRAY_TASK_ID handed to --task.
  // SLURM_RESTART_COUNT is unset or 0 only on a first start, so a requeued element 0 submits no
  // second merge. If sbatch fails, the element still runs its task. exec makes the task's exit
  // status the element's.
  return "#!/bin/sh\n"
         "# Runs a conversion plan of ostrelconv as a Slurm job array: " +
         tasks +
         " task(s), one per\n"
         "# element, each with " +
         jobs +
         " worker(s). Submit it with: sbatch THIS_FILE\n"
         "# An element that is killed or requeued starts again and resumes its task. The first start of\n"
         "# element 0 submits the merge, which runs when every element has ended and prints the\n"
         "# summary of the whole run (or run: ostrelconv --merge PLAN).\n"
         "#SBATCH --job-name=ostrel\n"
         "#SBATCH --array=0-" +
         std::to_string(plan.tasks.size() - 1) +
         "\n"
         "#SBATCH --cpus-per-task=" +
         jobs +
         "\n"
         "#SBATCH --ntasks=1\n"
         "#SBATCH --requeue\n"
         "#SBATCH --open-mode=append\n"
         "ostrelconv=" +
         ShellWord(program) +
         "\n"
         "plan=" +
         ShellWord(plan_path) +
         "\n"
         "if [ \"$SLURM_ARRAY_TASK_ID\" = 0 ] && [ \"${SLURM_RESTART_COUNT:-0}\" = 0 ]; then\n"
         "  sbatch --job-name=ostrel-merge --dependency=afterany:\"$SLURM_ARRAY_JOB_ID\" --ntasks=1 \\\n"
         "    --cpus-per-task=1 --wrap=" +
         ShellWord(merge) +
         " ||\n"
         "    echo \"ostrelconv: the merge was not submitted; once the array has ended run:" +
         " $ostrelconv --merge $plan\" >&2\n"
         "fi\n"
         "exec \"$ostrelconv\" --run-task \"$plan\" --task \"$SLURM_ARRAY_TASK_ID\"\n";
}

}  // namespace ostrel
