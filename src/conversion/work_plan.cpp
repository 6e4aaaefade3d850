/*
 * Turns a source's folder list into tasks keyed by output folder, splits oversize folders into
 * entry-range parts, orders the tasks by size, and hands them out through TaskQueue. TaskQueue
 * keeps taken_ flags parallel to tasks_. Its busy_ map holds, for each key, the number of taken,
 * unfinished tasks and the part number they share. Each task that Take hands out needs its Finish,
 * or its key stays blocked.
 */
#include "conversion/work_plan.h"

#include <algorithm>

#include "naming/backslash_path.h"
#include "naming/folder_names.h"
#include "naming/output_folders.h"

namespace ostrel {

namespace {

std::u16string FirstLevel(std::u16string_view folder_name) {
  const std::u16string mapped = MapFolderName(folder_name);
  // With no separator, find returns npos and the whole mapped name is the level; "Projects\2009\"
  // gives "Projects".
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
      // The copy keeps every field of whole except its folders.
      tasks.push_back({source, std::move(task), key});
      group = tasks.end() - 1;
    }
    group->task.folders.push_back(folder);
  }
  return tasks;
}

long FolderEntryCount(NotesEngine& engine, const SourceFolder& folder) {
  // Unfiled units are counted without opening any view.
  if (folder.unfiled) return static_cast<long>(folder.notes.size());
  try {
    return static_cast<long>(ResolveFolder(engine, folder).GetEntryCount());
  } catch (const LNException&) {
    // A folder that cannot be resolved counts as empty, so it is never split.
    return 0;
  }
}

void TaskQueue::Append(std::vector<PlannedTask> tasks) {
  for (PlannedTask& task : tasks) tasks_.push_back(std::move(task));
  // The resize adds false flags for the new tasks only.
  taken_.resize(tasks_.size());
}

long PartEntries(const SourceFolder& folder, long entries) {
  // Example: a range of 100 to 250 in a folder that now holds 180 entries counts 80; a range past
  // the end counts 0.
  const long first = std::clamp(folder.entries.first, 0L, entries);
  const long end = folder.entries.end < 0 ? entries : std::clamp(folder.entries.end, first, entries);
  return end - first;
}

void SplitLargeFolders(std::vector<PlannedTask>& tasks, int jobs,
                       const std::function<long(const SourceFolder& folder)>& entries,
                       std::size_t& next_part) {
  if (jobs < 2) return;
  long total = 0;
  for (const PlannedTask& task : tasks)
    for (const SourceFolder& folder : task.task.folders) total += PartEntries(folder, entries(folder));
  // Example: with 4 jobs and 10000 entries in all, the share is 1250. A folder of 3000 entries
  // splits into min(4, 15) = 4 parts, starting at 0, 750, 1500 and 2250.
  const long share = total / (2L * jobs);
  std::vector<PlannedTask> planned;
  for (PlannedTask& task : tasks) {
    std::vector<PlannedTask> parts;
    std::vector<SourceFolder> kept;
    for (SourceFolder& folder : task.task.folders) {
      const long n = entries(folder);
      // A unit that is already a part is never split again.
      if (!folder.entries.Whole() || n <= share || n < 2 * kMinPartEntries) {
        kept.push_back(std::move(folder));
        continue;
      }
      const long count = std::min<long>(jobs, n / kMinPartEntries);
      // All parts of this folder get one number, which lets Take run them under the same key at
      // once.
      const std::size_t number = next_part++;
      for (long k = 0; k < count; ++k) {
        PlannedTask part{task.source, task.task, task.key, number};
        part.task.folders = {folder};
        // The last part's end is -1, so it runs to the folder's end whatever the count was.
        part.task.folders[0].entries = {n * k / count, k + 1 == count ? -1 : n * (k + 1) / count};
        parts.push_back(std::move(part));
      }
    }
    task.task.folders = std::move(kept);
    if (!task.task.folders.empty()) planned.push_back(std::move(task));
    for (PlannedTask& part : parts) planned.push_back(std::move(part));
  }
  tasks = std::move(planned);
}

void OrderLargestFirst(std::vector<PlannedTask>& tasks,
                       const std::function<long(const SourceFolder& folder)>& entries) {
  std::vector<std::pair<long, PlannedTask>> sized;
  for (PlannedTask& task : tasks) {
    long n = 0;
    for (const SourceFolder& folder : task.task.folders) n += PartEntries(folder, entries(folder));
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
    if (taken_[i]) continue;
    const auto busy = busy_.find(tasks_[i].key);
    // A part may start while only parts of its own folder hold the key; any other task of a held
    // key waits.
    if (busy != busy_.end() && (tasks_[i].part_of == 0 || busy->second.part_of != tasks_[i].part_of))
      continue;
    taken_[i] = true;
    Busy& b = busy_[tasks_[i].key];
    ++b.tasks;
    // Overwriting part_of is harmless: the key was either free or held by the same part number.
    b.part_of = tasks_[i].part_of;
    return i;
  }
  return std::nullopt;
}

void TaskQueue::Finish(std::size_t index) {
  const auto busy = busy_.find(tasks_[index].key);
  // Erasing at zero lets the next task of the key, part or not, be taken.
  if (busy != busy_.end() && --busy->second.tasks == 0) busy_.erase(busy);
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
    // Every flag is set; tasks taken earlier are not returned.
    taken_[i] = true;
  }
  return rest;
}

}  // namespace ostrel
