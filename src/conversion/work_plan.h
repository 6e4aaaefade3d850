// How a parallel conversion divides its work: each source into tasks, and the order in which
// workers take them.
//
// A task holds the folders of one source whose output folders share their first level
// ("Projects\" and "Projects\2009\" go together, "Inbox\" alone). So two tasks that may run at
// once never write into the same output folder, where the uniqueness of names (a check, then a
// write) is only sound for one writer at a time. Two sources with the same output folder name
// (C:\a\jdoe.nsf and C:\b\jdoe.nsf in a list run) give tasks with equal keys; those never run at
// once and run in source order, as in a one-worker run.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "conversion/worker_protocol.h"
#include "notes/notes_engine.h"

namespace ostrel {

struct PlannedTask {
  std::size_t source = 0;  // index in the run's list of sources
  WorkerTask task;
  std::u16string key;  // output base folder + first level of the output folders
};

// The tasks of one source: whole.folders grouped by the first level of their output folder,
// each group in list order, the groups in the order of their first folder.
std::vector<PlannedTask> PlanSource(std::size_t source, const WorkerTask& whole);

// Puts the tasks with the most entries first (stable), so that the largest folders do not end
// up last on one worker while the others are idle. entries gives a folder's number of entries.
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
  // The first task in plan order not yet taken whose key no unfinished taken task holds;
  // marks it taken. nullopt when there is none at the moment.
  std::optional<std::size_t> Take();
  // The taken task has ended: its key is free again.
  void Finish(std::size_t index) { busy_.erase(tasks_[index].key); }
  // Nothing is left to take.
  bool Drained() const;
  // Marks every task not yet taken as taken and returns them (a stopped run).
  std::vector<std::size_t> TakeRest();

  const PlannedTask& operator[](std::size_t index) const { return tasks_[index]; }
  std::size_t Size() const { return tasks_.size(); }

 private:
  std::vector<PlannedTask> tasks_;
  std::vector<bool> taken_;
  std::set<std::u16string> busy_;
};

}  // namespace ostrel
