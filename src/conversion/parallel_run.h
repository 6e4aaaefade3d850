// A conversion run spread over worker processes (`ostrelconv --convert ... --jobs N`). It takes
// the same RunInputs as ConversionRun, tells the same RunEvents (those of the folders and items
// as its workers tell them), and fills the same RunResult, so the front end's summary and exit
// status are those of a one-worker run.
//
// The sources are read here one at a time, as workers need work, and each is divided into tasks
// (see work_plan.h), the largest first; up to `jobs` worker processes, each with its own private run folder,
// take the tasks in order. A list run's sources are so spread over the workers, and a single large source is
// split by folders; a folder with many more entries than the rest is split into parts that
// several workers convert at once. The parts of a folder are told as one folder: one
// FolderStarted when the first part starts, one FolderEnded (with what every part could not
// save) when the last has ended, and the items progress counts the folder's items ended by any
// part.
//
// A folder whose output path would be too long is asked about before its task is handed out;
// a new destination then holds for the whole task (its folders share their output folder's
// first level) and for the source's tasks handed out later.
//
// What differs from one worker: each worker counts default names (EmailName0, ...) for itself,
// so which unnamed item gets which number depends on the worker that converts it, and an item
// whose name so comes to equal another's gets its uniqueness digits from that instead (the
// items of a split folder are named as in one walk of the folder, see folder_part.h); items
// end (and are listed without PDF) in the order the workers finish them, the folders skipped
// or not saved whole in task order; the folder and item events of the workers interleave.
//
// Threads: RunConversion runs on the caller's thread. The stop flag may be set from any thread
// or a signal handler: the run then stops handing out tasks and asks every worker to stop after
// its current item.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/run_frame.h"
#include "conversion/run_inputs.h"
#include "conversion/run_result.h"
#include "conversion/run_events.h"
#include "conversion/work_plan.h"
#include "notes/notes_engine.h"
#include "platform/os/stop_flag.h"
#include "report/resume.h"

namespace ostrel {

class ParallelRun {
 public:
  // engine (session started; it reads the sources of a list run), inputs, events and stop are
  // not owned and must outlive the run. worker_program is the program started as
  // "worker_program --worker". jobs >= 1.
  ParallelRun(NotesEngine& engine, RunInputs& inputs, RunEvents& events, const StopFlag& stop, int jobs,
              std::string worker_program);
  ~ParallelRun();
  ParallelRun(const ParallelRun&) = delete;
  ParallelRun& operator=(const ParallelRun&) = delete;

  // A resumed run: the items of resume are skipped (each worker learns those of its task). Not
  // owned; set before RunConversion.
  void SetResume(const ResumeIndex* resume) { resume_ = resume; }
  // The item journal the workers note every item's files in (report/item_journal.h); "" none.
  void SetJournalPath(std::string path) { journal_path_ = std::move(path); }

  // Converts every source and tells how the run ended. Returns 1.
  int RunConversion();

  bool StopRequested() const noexcept { return stop_.Requested(); }

  const RunResult& Result() const { return result_; }

 private:
  struct Worker;
  struct Source;
  struct TaskReport;
  struct SplitFolder;

  void Loop();
  std::optional<std::size_t> NextTask();
  void PlanNextSource();
  void Plan(std::size_t source, const WorkerTask& whole);
  Worker* AvailableWorker();
  bool StartWorker(Worker& worker, std::string* error);
  void Send(Worker& worker, std::size_t task);
  // Before task (of source i) is handed out as t: for each folder whose output path would be
  // too long, the question; a folder the user skips leaves t and is named as skipped, a new
  // destination becomes t's and that of the source's later tasks.
  void SettleLongPaths(std::size_t i, std::size_t task, WorkerTask& t);
  void StopWorkers();
  void Handle(Worker& worker, std::string_view line);
  // Whether the items and body progress of worker are shown: those of the worker whose folder
  // is in view, or, once that folder has ended, of the first worker that moves (whose folder
  // comes into view).
  bool InView(Worker& worker);
  void WorkerEnded(Worker& worker);
  void TaskEnded(std::size_t task, SourceState state, std::u16string error);
  void SourceMaybeDone(std::size_t source);
  void MergeReports();
  // The split folder task is a part of; null for a task of whole folders.
  SplitFolder* PartOf(std::size_t task);
  // The split folder of task has ended when this was its last part: told as one folder.
  void PartEnded(std::size_t task);

  NotesEngine& engine_;
  RunInputs& inputs_;
  RunEvents& events_;
  const StopFlag& stop_;
  int jobs_;
  std::string worker_program_;
  const ResumeIndex* resume_ = nullptr;
  std::string journal_path_;
  bool stop_passed_on_ = false;
  std::string spawn_error_;
  std::vector<Source> sources_;
  std::size_t next_source_ = 0;  // list run: the next source to read
  TaskQueue queue_{{}};
  std::vector<TaskReport> reports_;
  std::map<std::size_t, SplitFolder> splits_;  // by PlannedTask::part_of
  std::size_t next_part_ = 1;
  std::vector<std::unique_ptr<Worker>> workers_;
  Worker* in_view_ = nullptr;   // the worker whose folder the progress follows
  FolderStart in_view_folder_;  // the folder last in view
  RunResult result_;
  RunFrame frame_{inputs_, events_, result_, stop_};
};

}  // namespace ostrel
