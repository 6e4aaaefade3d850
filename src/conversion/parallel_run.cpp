#include "conversion/parallel_run.h"

#include <algorithm>
#include <chrono>
#include <tuple>

#include "conversion/folder_saver.h"
#include "conversion/worker_protocol.h"
#include "naming/folder_names.h"
#include "naming/output_folders.h"
#include "platform/os/paths.h"
#include "platform/os/piped_child.h"
#include "platform/os/stop_signals.h"
#include "platform/os/text.h"

namespace ostrel {

struct ParallelRun::Worker {
  std::optional<PipedChild> child;  // none until started
  std::optional<std::size_t> task;
  std::optional<FolderStart> folder;  // the folder it converts now
  bool Live() const { return child && child->OutputOpen(); }
  bool Idle() const { return Live() && child->InputOpen() && !task; }
};

struct ParallelRun::Source {
  Source(std::u16string p, std::u16string s) : path(std::move(p)), server(std::move(s)) {}
  std::u16string path;
  std::u16string server;
  bool planned = false;
  std::size_t tasks = 0;
  std::size_t tasks_ended = 0;
  long folders = 0;
  long folders_started = 0;
  bool started = false;
  bool failed = false;
  bool cancelled = false;
  bool done = false;
  std::u16string error;
  // The destination the user gave for a folder whose output path was too long: this source's
  // tasks handed out afterwards go there.
  std::optional<NewDestination> new_destination;
};

// The parts of one split folder, told as one folder.
struct ParallelRun::SplitFolder {
  long entries = 0;  // of the whole folder
  std::size_t parts = 0;
  std::size_t parts_ended = 0;
  long items_ended = 0;
  std::optional<FolderStart> started;  // as told when its first part started
  bool skipped = false;                // its output path was too long: no part converts it
  // Where the first part handed out went; the others follow it.
  std::optional<std::pair<std::u16string, std::u16string>> destination;
  std::string not_saved;
  std::vector<std::string> incomplete;
};

struct ParallelRun::TaskReport {
  std::vector<SkippedFolder> skipped;
  std::vector<SkippedFolder> incomplete;
};

ParallelRun::ParallelRun(NotesEngine& engine, RunInputs& inputs, RunEvents& events, const StopFlag& stop,
                         int jobs, std::string worker_program)
    : engine_(engine),
      inputs_(inputs),
      events_(events),
      stop_(stop),
      jobs_(jobs < 1 ? 1 : jobs),
      worker_program_(std::move(worker_program)) {}

// A worker whose output has not ended is killed with its PipedChild.
ParallelRun::~ParallelRun() = default;

int ParallelRun::RunConversion() {
  frame_.Open(engine_);
  for (const SourceStatus& source : result_.sources) sources_.emplace_back(source.path, source.server);
  if (inputs_.source_mode != SourceMode::List) {
    // The engine has the source open: the front end has read it.
    Plan(0, {inputs_.source_path, inputs_.server_name, inputs_.destination_root, inputs_.output_folder_name,
             inputs_.folder_list});
    next_source_ = 1;
    SourceMaybeDone(0);
  }
  {
    // A worker that dies must not take this process with it when its input is written.
    const IgnoredSigpipe ignored;
    Loop();
  }
  MergeReports();
  frame_.Close();
  return 1;
}

void ParallelRun::Loop() {
  for (;;) {
    if (StopRequested() && !stop_passed_on_) StopWorkers();
    if (!StopRequested()) {
      while (Worker* w = AvailableWorker()) {
        const std::optional<std::size_t> task = NextTask();
        if (!task) {
          if (!w->child) workers_.pop_back();
          break;
        }
        if (!w->child && !StartWorker(*w, &spawn_error_)) {
          workers_.pop_back();
          queue_.Finish(*task);
          TaskEnded(*task, SourceState::Failed, W(spawn_error_));
          continue;
        }
        Send(*w, *task);
      }
      if (queue_.Drained() && next_source_ >= sources_.size())
        for (auto& w : workers_)
          if (w->Idle()) w->child->CloseInput();  // no more work: it ends
    }
    std::vector<int> fds;
    std::vector<Worker*> polled;
    for (auto& w : workers_) {
      if (!w->Live()) continue;
      fds.push_back(w->child->OutputFd());
      polled.push_back(w.get());
    }
    if (fds.empty()) return;  // no worker left, so nothing is running and nothing can be handed out
    // Nothing ready after a signal or the timeout: the loop looks at the stop flag again.
    for (std::size_t k : PollReadable(fds, std::chrono::milliseconds(250))) {
      Worker& w = *polled[k];
      if (!w.child->ReadLines([&](std::string_view line) { Handle(w, line); })) WorkerEnded(w);
    }
  }
}

ParallelRun::Worker* ParallelRun::AvailableWorker() {
  int live = 0;
  for (auto& w : workers_) {
    if (w->Idle()) return w.get();
    if (w->Live()) ++live;
  }
  if (live >= jobs_) return nullptr;
  workers_.push_back(std::make_unique<Worker>());
  return workers_.back().get();
}

std::optional<std::size_t> ParallelRun::NextTask() {
  for (;;) {
    if (const std::optional<std::size_t> task = queue_.Take()) return task;
    if (StopRequested() || next_source_ >= sources_.size()) return std::nullopt;
    PlanNextSource();
  }
}

void ParallelRun::PlanNextSource() {
  const std::size_t i = next_source_++;
  Source& s = sources_[i];
  s.planned = true;
  if (!frame_.ReadListSource(i, engine_)) {
    s.done = true;  // its status is set: stopped, or the source could not be read
    return;
  }
  WorkerTask whole{s.path, s.server, inputs_.destination_root, inputs_.output_folder_name, {}};
  for (const SourceFolder& f : inputs_.folder_list)
    if (!SkippedInListRun(inputs_, f)) whole.folders.push_back(f);
  Plan(i, whole);
  SourceMaybeDone(i);
}

void ParallelRun::Plan(std::size_t i, const WorkerTask& whole) {
  // Each folder is counted once: counting opens it.
  std::map<std::pair<std::u16string, long>, long> counted;
  const auto entries = [&](const SourceFolder& folder) {
    const auto key = std::make_pair(folder.name, folder.unfiled ? -2 : folder.index);
    const auto known = counted.find(key);
    return known != counted.end() ? known->second : counted[key] = FolderEntryCount(engine_, folder);
  };
  std::vector<PlannedTask> tasks = PlanSource(i, whole);
  SplitLargeFolders(tasks, jobs_, entries, next_part_);
  OrderLargestFirst(tasks, entries);
  for (const PlannedTask& task : tasks) {
    if (!task.part_of) continue;
    SplitFolder& split = splits_[task.part_of];
    ++split.parts;
    split.entries = entries(task.task.folders.front());
  }
  Source& s = sources_[i];
  s.planned = true;
  s.tasks = tasks.size();
  s.folders = static_cast<long>(whole.folders.size());
  reports_.resize(reports_.size() + tasks.size());
  queue_.Append(std::move(tasks));
}

bool ParallelRun::StartWorker(Worker& w, std::string* error) {
  try {
    // The worker's output comes through a named pipe in this run's private folder.
    const std::string fifo = JoinPath(RunFolder(), "worker" + std::to_string(workers_.size()) + ".out");
    if (std::optional<PipedChild> child = PipedChild::Start(worker_program_, {"--worker"}, fifo, error))
      w.child.emplace(std::move(*child));
  } catch (const PathError& e) {
    *error = e.what();
    return false;
  }
  if (!w.child) return false;
  // A worker that has ended already tells so in its output.
  w.child->Send(
      EncodeSettings({{inputs_.saving_mode, engine_.ShowAllViews(), inputs_.pdf_settings}, journal_path_}) +
      "\n");
  return true;
}

void ParallelRun::Send(Worker& w, std::size_t task) {
  w.task = task;
  Source& s = sources_[queue_[task].source];
  if (!s.started) {
    s.started = true;
    frame_.SourceConverting(queue_[task].source);
  }
  WorkerTask t = queue_[task].task;
  SettleLongPaths(queue_[task].source, task, t);
  std::string lines;
  if (resume_) {
    std::vector<std::string> folders;
    for (const SourceFolder& f : t.folders) folders.push_back(N(f.name));
    for (const auto& [key, skip] : resume_->Of(N(t.source_path), N(t.server_name), folders))
      lines += EncodeSkip(key, skip) + "\n";
  }
  w.child->Send(lines + EncodeTask(t) + "\n");
}

void ParallelRun::SettleLongPaths(std::size_t i, std::size_t task, WorkerTask& t) {
  Source& s = sources_[i];
  if (s.new_destination) {
    t.destination_root = s.new_destination->folder_path;
    t.output_folder_name = s.new_destination->file_name;
  }
  if (SplitFolder* split = PartOf(task)) {
    // The question is asked once for a split folder; its parts all go where its first went.
    if (split->skipped) t.folders.clear();
    if (split->destination) std::tie(t.destination_root, t.output_folder_name) = *split->destination;
    if (split->skipped || split->destination) return;
    split->destination.emplace(t.destination_root, t.output_folder_name);
  }
  std::vector<SourceFolder> kept;
  for (const SourceFolder& folder : t.folders) {
    if (!FolderPathTooLong(t.destination_root, t.output_folder_name, DisplayFolderName(folder.name))) {
      kept.push_back(folder);
      continue;
    }
    const std::optional<NewDestination> answer = events_.AskPathTooLong(folder.name);
    if (!answer) {
      const long count = s.folders > 0 ? s.folders : 1;
      events_.FolderStarted({t.source_path, folder.name, ++s.folders_started, count, true, false});
      const std::string reason = "the output path would be too long";
      reports_[task].skipped.push_back({t.source_path, folder.name, reason});
      events_.FolderEnded({t.source_path, folder.name, reason, {}});
      if (SplitFolder* split = PartOf(task)) split->skipped = true;
      continue;
    }
    // The new destination holds for the rest of the source, as in a run in this process; the
    // task goes there whole, as its folders share their output folders' first level.
    s.new_destination = *answer;
    t.destination_root = answer->folder_path;
    t.output_folder_name = answer->file_name;
    if (SplitFolder* split = PartOf(task))
      split->destination.emplace(t.destination_root, t.output_folder_name);
    if (i + 1 == next_source_) {  // the inputs stand for this source still: the completion folder
      inputs_.destination_root = answer->folder_path;
      inputs_.output_folder_name = answer->file_name;
    }
    kept.push_back(folder);
  }
  t.folders = std::move(kept);
}

void ParallelRun::StopWorkers() {
  stop_passed_on_ = true;
  for (std::size_t task : queue_.TakeRest()) TaskEnded(task, SourceState::Cancelled, {});
  for (std::size_t i = next_source_; i < sources_.size(); ++i) sources_[i].done = true;  // stay "Pending"
  next_source_ = sources_.size();
  for (auto& w : workers_) {
    if (!w->Live()) continue;
    w->child->CloseInput();
    w->child->Terminate();
  }
}

void ParallelRun::Handle(Worker& w, std::string_view line) {
  const std::optional<WorkerEvent> event = DecodeEvent(line);
  if (!w.task || !event) return;
  const std::size_t task = *w.task;
  Source& s = sources_[queue_[task].source];
  TaskReport& report = reports_[task];
  SplitFolder* split = PartOf(task);
  if (std::optional<FolderStart> folder = FolderStartOf(*event)) {
    if (split && split->started) {
      // A later part of a folder already told: the worker converts it too.
      w.folder = *split->started;
      return;
    }
    // A worker counts the folders of its task; the source's count goes on over its tasks.
    folder->number = ++s.folders_started;
    folder->count = s.folders > 0 ? s.folders : 1;
    folder->in_view = !in_view_ || in_view_ == &w || !in_view_->folder;
    if (folder->in_view) {
      in_view_ = &w;
      in_view_folder_ = *folder;
    }
    w.folder = *folder;
    if (split) split->started = *folder;
    events_.FolderStarted(*folder);
  } else if (auto items = ItemsProgressOf(*event)) {
    if (!InView(w)) return;
    if (split && split->entries > 0) {
      // The parts together: the folder's items ended so far, and the next.
      const long n = split->entries;
      const long k = std::min(split->items_ended + 1, n);
      *items = {ItemProgressText(k, n), static_cast<int>(100 * k / n)};
    }
    if (ProgressTarget* progress = events_.ItemsProgress()) {
      progress->SetText(items->first);
      progress->SetPos(items->second);
    }
  } else if (const std::optional<int> body = BodyProgressOf(*event)) {
    if (!InView(w)) return;
    if (ProgressTarget* progress = events_.BodyProgress()) progress->SetPos(*body);
  } else if (TooLongOf(*event)) {
    // Asked here before the folder was handed out; a worker that still finds the path too long
    // has skipped the folder, which its folder-end names.
  } else if (std::optional<FolderEnd> end = FolderEndOf(*event)) {
    w.folder.reset();
    if (split) {
      // The progress stays with the folder while another worker converts a part of it.
      if (in_view_ == &w)
        for (auto& other : workers_)
          if (other.get() != &w && other->task && PartOf(*other->task) == split && other->folder)
            in_view_ = other.get();
      // Told with the folder's last part.
      if (split->not_saved.empty()) split->not_saved = end->not_saved;
      for (std::string& reason : end->incomplete)
        if (std::find(split->incomplete.begin(), split->incomplete.end(), reason) == split->incomplete.end())
          split->incomplete.push_back(std::move(reason));
      return;
    }
    if (!end->not_saved.empty()) report.skipped.push_back({end->source, end->folder, end->not_saved});
    for (const std::string& reason : end->incomplete)
      report.incomplete.push_back({end->source, end->folder, reason});
    events_.FolderEnded(*end);
  } else if (const std::optional<ItemRecord> outcome = OutcomeOf(*event)) {
    if (split) ++split->items_ended;
    result_.ItemSaved(*outcome);
    events_.ItemEnded(*outcome);
  } else if (auto ended = EndOf(*event)) {
    w.task.reset();
    w.folder.reset();
    queue_.Finish(task);
    TaskEnded(task, ended->first, std::move(ended->second));
  }
}

bool ParallelRun::InView(Worker& w) {
  if (in_view_ == &w) return true;
  // The progress follows one folder until it ends, then the next worker that moves.
  if (in_view_ && in_view_->folder) return false;
  in_view_ = &w;
  if (!w.folder) return true;
  // The next part of a split folder in view is the same folder still.
  const bool same = w.folder->source == in_view_folder_.source && w.folder->folder == in_view_folder_.folder;
  in_view_folder_ = *w.folder;
  if (!same) events_.FolderInView(*w.folder);
  return true;
}

void ParallelRun::WorkerEnded(Worker& w) {
  w.folder.reset();
  const int code = w.child->Wait();
  if (!w.task) return;
  const std::size_t task = *w.task;
  w.task.reset();
  queue_.Finish(task);
  TaskEnded(
      task, SourceState::Failed,
      u"the worker process ended before its task was done (exit status " + W(std::to_string(code)) + u")");
}

ParallelRun::SplitFolder* ParallelRun::PartOf(std::size_t task) {
  const std::size_t part_of = queue_[task].part_of;
  return part_of ? &splits_.at(part_of) : nullptr;
}

void ParallelRun::PartEnded(std::size_t task) {
  SplitFolder* split = PartOf(task);
  if (!split || ++split->parts_ended < split->parts || !split->started || split->skipped) return;
  const FolderStart& folder = *split->started;
  TaskReport& report = reports_[task];
  if (!split->not_saved.empty()) report.skipped.push_back({folder.source, folder.folder, split->not_saved});
  for (const std::string& reason : split->incomplete)
    report.incomplete.push_back({folder.source, folder.folder, reason});
  events_.FolderEnded({folder.source, folder.folder, split->not_saved, split->incomplete});
}

void ParallelRun::TaskEnded(std::size_t task, SourceState state, std::u16string error) {
  PartEnded(task);
  const std::size_t i = queue_[task].source;
  Source& s = sources_[i];
  ++s.tasks_ended;
  if (state == SourceState::Failed) {
    if (!s.failed) s.error = std::move(error);
    s.failed = true;
  } else if (state != SourceState::Completed) {
    s.cancelled = true;
  }
  SourceMaybeDone(i);
}

void ParallelRun::SourceMaybeDone(std::size_t i) {
  Source& s = sources_[i];
  if (!s.planned || s.done || s.tasks_ended < s.tasks) return;
  s.done = true;
  result_.sources[i].error = s.error;
  frame_.EndSource(i, s.failed      ? SourceState::Failed
                      : s.cancelled ? SourceState::Cancelled
                                    : SourceState::Completed);
}

void ParallelRun::MergeReports() {
  for (const TaskReport& report : reports_) {
    result_.skipped_folders.insert(result_.skipped_folders.end(), report.skipped.begin(),
                                   report.skipped.end());
    result_.incomplete_folders.insert(result_.incomplete_folders.end(), report.incomplete.begin(),
                                      report.incomplete.end());
  }
}

}  // namespace ostrel
