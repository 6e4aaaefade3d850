// A conversion cut into tasks for a batch engine (an array job on a cluster): the settings of
// the run, the sources with what identifies their contents, and the tasks. Every task is an
// ordinary run of its own: either a list run of whole sources, or one source's folder groups
// saved into the source's output folder. The cut follows the rules of --jobs (work_plan.h): a
// folder group (the folders whose output folders share their first level) is never split, and
// sources whose output folders have the same name are always in one task, in source order, so
// one output folder is only ever written by one task.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "conversion/run_settings.h"
#include "conversion/source_folder.h"

namespace ostrel {

// The run's settings. The PDF passwords are never part of a plan: run.pdf holds none, and the
// files that hold them are named instead (absolute paths, empty for none).
struct BatchSettings {
  RunSettings run;
  std::string open_password_file;
  std::string permission_password_file;
  int jobs = 1;  // worker processes of each task
};

struct BatchSource {
  std::string path;        // absolute path of the mailbox file
  std::uint64_t size = 0;  // its size and modification time when planned
  std::int64_t modified_ns = 0;
  std::u16string output_folder;  // its output folder name (ListRunOutputFolderName)
  long items = 0;                // entries of the folders a list run saves
};

struct BatchTask {
  std::vector<std::size_t> sources;  // indexes into BatchPlan::sources, ascending
  // Empty: the whole sources, as a list run saves them. Otherwise exactly one source and these
  // folders of it (names with their trailing "\" and places in the folder array), saved into
  // its output folder.
  std::vector<SourceFolder> folders;
  long items = 0;
};

struct BatchPlan {
  std::string version;      // the version of ostrelconv that made it
  std::string destination;  // absolute destination root
  BatchSettings settings;
  std::vector<BatchSource> sources;
  std::vector<BatchTask> tasks;
};

// The version of ostrelconv a plan must come from.
std::string ProgramVersion();

// The folder beside the destination where tasks keep their reports: "<destination>.tasks".
std::string StateFolder(const BatchPlan& plan);

// A source measured for cutting: its folder groups, each with its folders in list order and
// the number of their entries, in the order of their first folder.
struct FolderGroup {
  std::vector<SourceFolder> folders;
  long items = 0;
};
struct MeasuredSource {
  std::u16string output_folder;
  std::vector<FolderGroup> groups;
};

// Cuts the sources into at most max_tasks tasks (at least 1) of about equal numbers of items.
// Sources with the same output folder name form one bundle that stays whole. A bundle of one
// source that holds more than its share of the items and more than one group is split into
// groups of that source over several tasks; the other bundles are spread over the remaining
// tasks. Each set is packed largest first onto the least loaded task. The tasks come largest
// first; no task is empty; a source with no items still gets a task.
std::vector<BatchTask> CutTasks(const std::vector<MeasuredSource>& sources, std::size_t max_tasks);

}  // namespace ostrel
