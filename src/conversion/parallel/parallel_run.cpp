/*
 * Runs a conversion on several worker processes: each source is split into tasks, the tasks are
 * handed to at most jobs_ live workers, and the workers' tagged output lines are merged into
 * result_. A single-source run is planned at once, while a list run plans the next source only
 * when the queue runs dry. Loop alternates between handing tasks to idle workers and polling their
 * output. Each worker gets one settings line when it starts and one line per task, and answers
 * with lines that Handle applies to the view and to reports_, until an end line or its exit ends
 * the task. TaskEnded counts a source's ended tasks, and SourceMaybeDone gives the source its
 * final status once all of them have ended.
 */
#include "conversion/parallel/parallel_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "naming/backslash_path.h"
#include "naming/output_folders.h"
#include "conversion/run_texts.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/text.h"

namespace ostrel {

// A slot that AvailableWorker pushes has no process until StartWorker succeeds. in_fd is closed
// once the worker gets no more work or a write to it fails, so Idle then turns false while output
// is still read.
struct ParallelRun::Worker {
  std::optional<Process> process;
  int out_fd = -1;       // read end of the worker's output; -1 once it has ended
  int in_fd = -1;        // write end of the worker's input
  std::string partial;   // the start of a line still to be completed
  // Index into queue_ and reports_ of the task in hand; empty between tasks.
  std::optional<std::size_t> task;
  bool Live() const { return out_fd >= 0; }
  bool Idle() const { return Live() && in_fd >= 0 && !task; }
};

// A source is done once it is planned and tasks_ended has reached tasks; done is set only once,
// and so is the final status.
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
};

// One report per queued task, kept by the task's index until MergeReports, so the result follows
// task order rather than the order in which lines arrive.
struct ParallelRun::TaskReport {
  long converted = 0;
  std::vector<UnsavedItem> unsaved;
  std::vector<SkippedFolder> skipped;
};

namespace {

// Retries on EINTR and continues after a short write; any other error or a zero write gives false
// (EPIPE once the worker has gone, because SIGPIPE is ignored during Loop).
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Setting -1 makes a second close harmless, and Live and Idle read these values.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The captions that frame a whole run; a worker shows them for its task, the parent once.
bool FramesTheRun(std::u16string_view caption) {
  return caption == kCaptionInitializing || caption == kCaptionInitializingSource ||
         caption == kCaptionComplete || caption == kCaptionAborted;
}

}  // namespace

// jobs below 1 becomes 1. In a list run each source takes the server at its index, or an empty
// server when server_list is shorter.
ParallelRun::ParallelRun(NotesEngine& engine, const RunInputs& inputs, RunView& view, int jobs,
                         std::string worker_program)
    : engine_(engine), inputs_(inputs), view_(view), jobs_(jobs < 1 ? 1 : jobs),
      worker_program_(std::move(worker_program)) {
  if (inputs_.source_mode == SourceMode::List) {
    for (std::size_t i = 0; i < inputs_.source_list.size(); ++i)
      sources_.emplace_back(inputs_.source_list[i], i < inputs_.server_list.size() ? inputs_.server_list[i] : u"");
  } else {
    sources_.emplace_back(inputs_.source_path, inputs_.server_name);
  }
}

// Kills any worker still live, for example when the run ends early, and closes both pipe ends.
ParallelRun::~ParallelRun() {
  for (auto& w : workers_) {
    if (w->process && w->Live()) w->process->Kill();
    CloseFd(w->out_fd);
    CloseFd(w->in_fd);
  }
}

// Returns 1; how the run went is in result_.
int ParallelRun::RunConversion() {
  const auto started = std::chrono::steady_clock::now();
  view_.Repaint();
  view_.ShowRunButtons(true);
  view_.Bar(RunBar::Folder).SetPos(0);
  view_.Bar(RunBar::Item).SetPos(0);
  view_.SetCaption(kCaptionInitializing);
  for (RunBar bar : {RunBar::Folder, RunBar::Item, RunBar::Body}) view_.ShowBar(bar, true);

  const bool list = inputs_.source_mode == SourceMode::List;
  if (list) {
    view_.ShowStatusList(true);
    view_.ClearStatusRows();
    for (const Source& s : sources_) {
      view_.AddStatusRow(s.path, kStatusPending, s.server);
      result_.sources.push_back({s.path, s.server, std::u16string(kStatusPending), {}});
    }
  } else {
    view_.ShowStatusList(false);
    result_.sources.push_back({sources_[0].path, sources_[0].server, {}, {}});
    // The engine has the source open: the front end has read it.
    Plan(0, {inputs_.source_path, inputs_.server_name, inputs_.destination_root, inputs_.output_folder_name,
             inputs_.folder_list});
    next_source_ = 1;
    SourceMaybeDone(0);
  }

  // A worker that dies must not take this process with it when its input is written.
  struct sigaction ignore {}, old_pipe {};
  // Without this, a write to a dead worker's pipe would raise SIGPIPE and end this process; the
  // old action is restored after Loop.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old_pipe);
  Loop();
  ::sigaction(SIGPIPE, &old_pipe, nullptr);
  MergeReports();

  const bool stopped = StopRequested();
  view_.SetCaption(stopped ? kCaptionAborted : kCaptionComplete);
  for (RunBar bar : {RunBar::Folder, RunBar::Item, RunBar::Body}) view_.ShowBar(bar, false);
  view_.ShowStatusList(false);
  // One listed source completes into its own folder under the list root (its
  // ListRunOutputFolderName); several sources complete into the list root itself.
  const bool many = list && sources_.size() > 1;
  if (many)
    result_.completion_folder = inputs_.list_destination_root;
  else if (list)
    result_.completion_folder = inputs_.list_destination_root + kBackslash +
                                (sources_.empty() ? u"" : ListRunOutputFolderName(sources_[0].path));
  else
    result_.completion_folder = inputs_.destination_root + kBackslash + inputs_.output_folder_name;
  result_.stopped = stopped;
  result_.elapsed = std::chrono::steady_clock::now() - started;
  view_.ShowCompletion(stopped ? kCompletionTitleAborted : kCompletionTitleComplete, result_.completion_folder);
  view_.ShowRunButtons(false);
  view_.Repaint();
  return 1;
}

// Returns only when no worker is live.
void ParallelRun::Loop() {
  for (;;) {
    if (StopRequested() && !stop_passed_on_) StopWorkers();
    if (!StopRequested()) {
      while (Worker* w = AvailableWorker()) {
        const std::optional<std::size_t> task = NextTask();
        if (!task) {
          // A slot pushed for this hand-out but not yet started is dropped again when there is no
          // task for it; it is the last one in workers_.
          if (!w->process) workers_.pop_back();
          break;
        }
        // A failed start drops the slot and ends the task as failed, then the next task is tried,
        // so if no worker can be started every task fails in turn.
        if (!w->process && !StartWorker(*w, &spawn_error_)) {
          workers_.pop_back();
          queue_.Finish(*task);
          TaskEnded(*task, kStatusFailed, W(spawn_error_));
          continue;
        }
        Send(*w, *task);
      }
      // Closing an idle worker's input gives it end of input so that it exits; its output then
      // ends and Read calls WorkerEnded.
      if (queue_.Drained() && next_source_ >= sources_.size())
        for (auto& w : workers_)
          if (w->Idle()) CloseFd(w->in_fd);  // no more work: it ends
    }
    std::vector<pollfd> fds;
    std::vector<Worker*> polled;
    for (auto& w : workers_) {
      if (!w->Live()) continue;
      fds.push_back({w->out_fd, POLLIN, 0});
      polled.push_back(w.get());
    }
    if (fds.empty()) return;  // no worker left, so nothing is running and nothing can be handed out
    // The 250 ms timeout brings the loop back to the stop flag even when no worker writes.
    if (::poll(fds.data(), fds.size(), 250) < 0) continue;  // a signal: look at the stop flag
    for (std::size_t k = 0; k < fds.size(); ++k)
      if (fds[k].revents != 0) Read(*polled[k]);
  }
}

// First idle worker, else a new empty slot while fewer than jobs_ are live, else null. Slots of
// ended workers stay in workers_ but are not counted.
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

// Plans one source after another until one yields a task; a source whose scan fails or that gives
// no tasks is passed over.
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
  SetSourceStatus(i, kStatusProcessing);
  view_.SetCaption(std::u16string(kCaptionGettingFolders) + s.path);
  std::vector<std::u16string> folders;
  const int scanned = engine_.ScanMailbox(s.path, s.server, folders, true);
  s.planned = true;
  // A stop during the scan leaves the source cancelled, with no tasks.
  if (StopRequested()) {
    s.cancelled = true;
  } else if (!scanned) {
    s.failed = true;
    s.error = engine_.LastErrorText();
  } else {
    // A list run leaves out the "$All" views, as a one-worker run does.
    WorkerTask whole{s.path, s.server, inputs_.list_destination_root, ListRunOutputFolderName(s.path), {}};
    for (const std::u16string& f : folders)
      if (f.find(u"$All") == std::u16string::npos) whole.folders.push_back(f);
    Plan(i, whole);
  }
  SourceMaybeDone(i);
}

// reports_ grows by the new tasks before they are appended to queue_, so a report's index matches
// its task's index in the queue.
void ParallelRun::Plan(std::size_t i, const WorkerTask& whole) {
  std::vector<PlannedTask> tasks = PlanSource(i, whole);
  OrderLargestFirst(tasks, [&](const std::u16string& folder) {
    // The entry count stays 0 unless the engine calls back with the open folder.
    long entries = 0;
    engine_.OpenFolderForList(folder, [&](LNViewFolder& f) { entries = static_cast<long>(f.GetEntryCount()); });
    return entries;
  });
  Source& s = sources_[i];
  s.planned = true;
  s.tasks = tasks.size();
  // The folder count is the n of the folder bar that Handle advances.
  s.folders = static_cast<long>(whole.folders.size());
  reports_.resize(reports_.size() + tasks.size());
  queue_.Append(std::move(tasks));
}

// Returns false only when the worker could not be started, with error set; a failed settings write
// still returns true.
bool ParallelRun::StartWorker(Worker& w, std::string* error) {
  try {
    // The worker's output comes through a named pipe in this run's private folder; its name is
    // gone again as soon as both ends are open.
    const std::string fifo = JoinPath(RunFolder(), "worker" + std::to_string(workers_.size()) + ".out");
    ::unlink(fifo.c_str());
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
      *error = "cannot make " + fifo + ": " + std::strerror(errno);
      return false;
    }
    // Opening the read end non-blocking succeeds before the worker has a writer, and Read relies
    // on EAGAIN.
    w.out_fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int input[2];
    if (w.out_fd < 0 || ::pipe2(input, O_CLOEXEC) != 0) {
      *error = "cannot open the pipes of a worker: " + std::string(std::strerror(errno));
      CloseFd(w.out_fd);
      ::unlink(fifo.c_str());
      return false;
    }
    SpawnOptions options;
    options.stdin_fd = input[0];
    options.stdout_path = fifo;
    w.process = Process::Start(worker_program_, {"--worker"}, options, error);
    ::close(input[0]);
    ::unlink(fifo.c_str());
    if (!w.process) {
      ::close(input[1]);
      CloseFd(w.out_fd);
      return false;
    }
    w.in_fd = input[1];
  } catch (const PathError& e) {
    *error = e.what();
    return false;
  }
  // The settings line must come before any task line. A failed write closes in_fd, so the worker
  // is never Idle and gets no task; its output ending is handled by WorkerEnded.
  if (!WriteAll(w.in_fd, EncodeSettings({inputs_.saving_mode, engine_.ShowAllViews(), inputs_.pdf_settings}) + "\n"))
    CloseFd(w.in_fd);  // it has ended already; its output tells
  return true;
}

void ParallelRun::Send(Worker& w, std::size_t task) {
  // The task is set before the write, so if the write fails the task stays with the worker and
  // WorkerEnded ends it as failed.
  w.task = task;
  Source& s = sources_[queue_[task].source];
  if (!s.started) {
    s.started = true;
    view_.SetCaption(kCaptionInitializingSource);
  }
  if (!WriteAll(w.in_fd, EncodeTask(queue_[task].task) + "\n")) CloseFd(w.in_fd);
}

// Queued tasks end as cancelled. Sources not yet planned are marked done so that SourceMaybeDone
// never gives them a status and they stay Pending. Running tasks end through their end line or
// through WorkerEnded.
void ParallelRun::StopWorkers() {
  stop_passed_on_ = true;
  for (std::size_t task : queue_.TakeRest()) TaskEnded(task, kStatusCancelled, {});
  for (std::size_t i = next_source_; i < sources_.size(); ++i) sources_[i].done = true;  // stay "Pending"
  next_source_ = sources_.size();
  for (auto& w : workers_) {
    if (!w->Live()) continue;
    CloseFd(w->in_fd);
    if (w->process) ::kill(w->process->Pid(), SIGTERM);
  }
}

// Reads until EAGAIN and handles each complete line; an incomplete tail waits in partial (for
// "a\nb", "a" is handled and "b" kept). End of file or an error ends the worker.
void ParallelRun::Read(Worker& w) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(w.out_fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      WorkerEnded(w);
      return;
    }
    w.partial.append(buf, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (std::size_t end; (end = w.partial.find('\n', start)) != std::string::npos; start = end + 1)
      Handle(w, DecodeFields(std::string_view(w.partial).substr(start, end - start)));
    w.partial.erase(0, start);
  }
}

void ParallelRun::Handle(Worker& w, const std::vector<std::string>& f) {
  // Lines outside a task are ignored, and missing fields read as empty.
  if (!w.task || f.empty()) return;
  const std::size_t task = *w.task;
  Source& s = sources_[queue_[task].source];
  TaskReport& report = reports_[task];
  const auto text = [&](std::size_t i) { return i < f.size() ? W(f[i]) : std::u16string(); };
  const auto bytes = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
  const std::string& tag = f[0];
  if (tag == kTagCaption) {
    if (!FramesTheRun(text(1))) view_.SetCaption(text(1));
  } else if (tag == kTagFolder) {
    // The third folder of twelve gives 25%; n is 1 when the source counted no folders, so there is
    // no division by zero.
    const long k = ++s.folders_started, n = s.folders > 0 ? s.folders : 1;
    view_.Bar(RunBar::Folder).SetPos(static_cast<int>((100 * k) / n));
    view_.Bar(RunBar::Folder).SetText(FolderBarText(k, n));
  } else if (tag == kTagItem) {
    view_.Bar(RunBar::Item).SetText(text(1));
  } else if (tag == kTagTooLong) {
    view_.AskPathTooLong(text(1));  // the worker has skipped the folder; this only shows it
  } else if (tag == kTagConverted) {
    // A later converted line replaces an earlier one, and text that is not a number gives 0.
    report.converted = std::atol(bytes(1).c_str());
  } else if (tag == kTagUnsaved) {
    report.unsaved.push_back({text(1), text(2), bytes(3)});
  } else if (tag == kTagSkipped) {
    report.skipped.push_back({text(1), text(2), bytes(3)});
  } else if (tag == kTagEnd) {
    // Clearing the task first makes the worker idle for the next hand-out.
    w.task.reset();
    queue_.Finish(task);
    TaskEnded(task, text(1), text(2));
  }
}

void ParallelRun::WorkerEnded(Worker& w) {
  CloseFd(w.out_fd);
  CloseFd(w.in_fd);
  // Wait collects the exit status, which is -1 when there is no process. A task still in hand
  // fails with that status in its error.
  const int code = w.process ? w.process->Wait() : -1;
  if (!w.task) return;
  const std::size_t task = *w.task;
  w.task.reset();
  queue_.Finish(task);
  TaskEnded(task, kStatusFailed,
            u"the worker process ended before its task was done (exit status " + W(std::to_string(code)) + u")");
}

// A failure keeps the source's first error, and any status other than completed or failed marks
// the source cancelled; failed wins over cancelled in SourceMaybeDone.
void ParallelRun::TaskEnded(std::size_t task, std::u16string_view status, std::u16string error) {
  const std::size_t i = queue_[task].source;
  Source& s = sources_[i];
  ++s.tasks_ended;
  if (status == kStatusFailed) {
    if (!s.failed) s.error = std::move(error);
    s.failed = true;
  } else if (status != kStatusCompleted) {
    s.cancelled = true;
  }
  SourceMaybeDone(i);
}

void ParallelRun::SourceMaybeDone(std::size_t i) {
  Source& s = sources_[i];
  // A planned source with no tasks is done at once: Completed, or Failed when its scan failed.
  if (!s.planned || s.done || s.tasks_ended < s.tasks) return;
  s.done = true;
  result_.sources[i].error = s.error;
  SetSourceStatus(i, s.failed ? kStatusFailed : s.cancelled ? kStatusCancelled : kStatusCompleted);
}

void ParallelRun::SetSourceStatus(std::size_t i, std::u16string_view status) {
  // Status rows exist only in a list run, but result_ takes the status in every run.
  if (inputs_.source_mode == SourceMode::List) view_.SetStatus(static_cast<int>(i), status);
  result_.sources[i].status = status;
}

void ParallelRun::MergeReports() {
  for (const TaskReport& report : reports_) {
    // Sums and appends in task order, after all workers have ended.
    result_.items_converted += report.converted;
    result_.unsaved_items.insert(result_.unsaved_items.end(), report.unsaved.begin(), report.unsaved.end());
    result_.skipped_folders.insert(result_.skipped_folders.end(), report.skipped.begin(), report.skipped.end());
  }
}

}  // namespace ostrel
