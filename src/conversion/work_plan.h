// How a parallel conversion divides its work: each source into tasks, and the order in which
// workers take them.
//
// A task holds the folders of one source whose output folders share their first level
// ("Projects\" and "Projects\2009\" go together, "Inbox\" alone). So two tasks that may run at
// once never write into the same output folder, where the uniqueness of names (a check, then a
// write) is only sound for one writer at a time. Two sources with the same output folder name
// (C:\a\jdoe.nsf and C:\b\jdoe.nsf in a list run) give tasks with equal keys; those never run at
// once and run in source order, as in a one-worker run.
//
// A folder with many more entries than the rest is split into parts (entry ranges), one task
// each, which different workers convert at once, so that no worker is left with one large
// folder at the end of the run while the others are idle. The parts of a folder share their
// key and may run together; they write into the one output folder, and each names its items as
// a walk of the whole folder would (folder_part.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "conversion/worker_protocol.h"
#include "notes/notes_engine.h"

namespace ostrel {

struct PlannedTask {
  std::size_t source = 0;  // index in the run's list of sources
  WorkerTask task;
  std::u16string key;  // output base folder + first level of the output folders
  // The parts of one split folder have the same number (from 1); 0: not a part. Tasks of equal
  // key run one at a time unless they are parts of the same folder.
  std::size_t part_of = 0;
};

// A split folder's parts have at least this many entries each.
inline constexpr long kMinPartEntries = 200;

// Splits each folder of tasks with more than a 1/(2 * jobs) share of all their entries (and
// at least 2 * kMinPartEntries) into min(jobs, entries / kMinPartEntries) parts of nearly equal
// size in entry order, each a task of its own after the task the folder leaves (which goes
// when it holds no other folder). The parts of the k-th folder split are numbered next_part + k;
// next_part moves past them. Nothing is split for one job.
void SplitLargeFolders(std::vector<PlannedTask>& tasks, int jobs,
                       const std::function<long(const SourceFolder& folder)>& entries,
                       std::size_t& next_part);

// The number of entries that folder (with entries entries in all) stands for: those of its part.
long PartEntries(const SourceFolder& folder, long entries);

// The tasks of one source: whole.folders grouped by the first level of their output folder,
// each group in list order, the groups in the order of their first folder.
std::vector<PlannedTask> PlanSource(std::size_t source, const WorkerTask& whole);

// Puts the tasks with the most entries first (stable), so that the largest folders do not end
// up last on one worker while the others are idle. entries gives a folder's number of entries
// (a part counts those of its range).
// Only for the tasks of one source: their keys differ, so their order is free.
void OrderLargestFirst(std::vector<PlannedTask>& tasks,
                       const std::function<long(const SourceFolder& folder)>& entries);

// The number of entries of a folder of the database the engine has open (0 when it cannot be
// opened); of the unfiled documents, their number.
long FolderEntryCount(NotesEngine& engine, const SourceFolder& folder);

// The tasks of a run in plan order, handed out one at a time.
class TaskQueue {
 public:
  explicit TaskQueue(std::vector<PlannedTask> tasks) : tasks_(std::move(tasks)), taken_(tasks_.size()) {}

  // Adds tasks at the end of the plan.
  void Append(std::vector<PlannedTask> tasks);
  // The first task in plan order not yet taken whose key no unfinished taken task holds, but
  // parts of its own folder; marks it taken. nullopt when there is none at the moment.
  std::optional<std::size_t> Take();
  // The taken task has ended: its key is free again.
  void Finish(std::size_t index);
  // Nothing is left to take.
  bool Drained() const;
  // Marks every task not yet taken as taken and returns them (a stopped run).
  std::vector<std::size_t> TakeRest();

  const PlannedTask& operator[](std::size_t index) const { return tasks_[index]; }
  std::size_t Size() const { return tasks_.size(); }

 private:
  std::vector<PlannedTask> tasks_;
  std::vector<bool> taken_;
  struct Busy {
    std::size_t tasks = 0;
    std::size_t part_of = 0;
  };
  std::map<std::u16string, Busy> busy_;
};

}  // namespace ostrel
