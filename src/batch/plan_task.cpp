/*
 * Derives the paths of one task's files in the plan's state folder and the RunInputs that run it.
 * A task's report and end mark share the stem task-K, and the merged report sits beside the
 * destination. TaskInputs picks a list run when the task names no folders and a single-source run
 * otherwise.
 */
#include "batch/plan_task.h"

#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

std::string TaskReportPath(const BatchPlan& plan, std::size_t task) {
  // Task 3 gives task-3.jsonl in the state folder; TaskEndPath gives task-3.end beside it.
  return JoinPath(StateFolder(plan), "task-" + std::to_string(task) + ".jsonl");
}

std::string TaskEndPath(const BatchPlan& plan, std::size_t task) {
  return JoinPath(StateFolder(plan), "task-" + std::to_string(task) + ".end");
}

// A destination of /data/out gives /data/out.report.jsonl, outside the destination folder itself.
std::string MergedReportPath(const BatchPlan& plan) { return plan.destination + ".report.jsonl"; }

RunInputs TaskInputs(const BatchPlan& plan, std::size_t task, const PdfSettings& pdf) {
  // at() throws on an index past the end, so the caller checks the task number first.
  const BatchTask& t = plan.tasks.at(task);
  RunInputs inputs;
  inputs.destination_root = W(plan.destination);
  inputs.saving_mode = plan.settings.run.saving_mode;
  inputs.pdf_settings = pdf;
  if (t.folders.empty()) {
    inputs.source_mode = SourceMode::List;
    for (std::size_t s : t.sources) {
      inputs.source_list.push_back(W(plan.sources[s].path));
      // One empty server per source keeps the two lists the same length.
      inputs.server_list.push_back(u"");
    }
    inputs.list_destination_root = inputs.destination_root;
  } else {
    // A task with folders uses only its first source; at() throws if it names none.
    const BatchSource& source = plan.sources[t.sources.at(0)];
    inputs.source_mode = SourceMode::Single;
    inputs.source_path = W(source.path);
    inputs.folder_list = t.folders;
    inputs.output_folder_name = source.output_folder;
    // Documents in none of these folders may well be in the folders of the source's other tasks.
    inputs.count_unfiled = false;
  }
  return inputs;
}

}  // namespace ostrel
