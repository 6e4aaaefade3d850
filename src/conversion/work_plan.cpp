#include "conversion/work_plan.h"

#include <algorithm>

#include "naming/backslash_path.h"
#include "naming/folder_names.h"
#include "naming/output_folders.h"

namespace ostrel {

namespace {

std::u16string FirstLevel(std::u16string_view folder_name) {
  const std::u16string mapped = MapFolderName(folder_name);
  return mapped.substr(0, mapped.find(kBackslash));
}

}  // namespace

std::vector<PlannedTask> PlanSource(std::size_t source, const WorkerTask& whole) {
  const std::u16string base = OutputBaseFolder(whole.destination_root, whole.output_folder_name);
  std::vector<PlannedTask> tasks;
  for (const SourceFolder& folder : whole.folders) {
    // A separator cannot occur in a level, so base + separator + level is unambiguous.
    const std::u16string key = base + kBackslash + FirstLevel(folder.name);
    auto group = tasks.begin();
    while (group != tasks.end() && group->key != key) ++group;
    if (group == tasks.end()) {
      WorkerTask task = whole;
      task.folders.clear();
      tasks.push_back({source, std::move(task), key});
      group = tasks.end() - 1;
    }
    group->task.folders.push_back(folder);
  }
  return tasks;
}

long FolderEntryCount(NotesEngine& engine, const SourceFolder& folder) {
  if (folder.unfiled) return static_cast<long>(folder.notes.size());
  try {
    return static_cast<long>(ResolveFolder(engine, folder).GetEntryCount());
  } catch (const LNException&) {
    return 0;
  }
}

void TaskQueue::Append(std::vector<PlannedTask> tasks) {
  for (PlannedTask& task : tasks) tasks_.push_back(std::move(task));
  taken_.resize(tasks_.size());
}

void OrderLargestFirst(std::vector<PlannedTask>& tasks,
                       const std::function<long(const SourceFolder& folder)>& entries) {
  std::vector<std::pair<long, PlannedTask>> sized;
  for (PlannedTask& task : tasks) {
    long n = 0;
    for (const SourceFolder& folder : task.task.folders) n += entries(folder);
    sized.emplace_back(n, std::move(task));
  }
  std::stable_sort(sized.begin(), sized.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  tasks.clear();
  for (auto& [n, task] : sized) tasks.push_back(std::move(task));
}

std::optional<std::size_t> TaskQueue::Take() {
  // Scanning in plan order, the first task not taken of each key is reached before any later
  // one of that key, so equal keys run in plan order.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    if (taken_[i] || busy_.count(tasks_[i].key)) continue;
    taken_[i] = true;
    busy_.insert(tasks_[i].key);
    return i;
  }
  return std::nullopt;
}

bool TaskQueue::Drained() const {
  for (bool taken : taken_)
    if (!taken) return false;
  return true;
}

std::vector<std::size_t> TaskQueue::TakeRest() {
  std::vector<std::size_t> rest;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    if (!taken_[i]) rest.push_back(i);
    taken_[i] = true;
  }
  return rest;
}

}  // namespace ostrel
