// One conversion run in this process: the worker procedure RunConversion and the per-source
// step SaveSource, with the main frame's entry operations they use (NewPdfJob,
// SetJobOutputFolder, SaveFolder). The run reads and rewrites the RunInputs that the front end
// filled, tells what happens as RunEvents (framed by RunFrame) and collects a RunResult.
//
// Threads: RunConversion runs on one worker thread (or the command line's main thread). The
// stop flag may be set from any thread or a signal handler; whoever sets it sets the engine's
// stop flag too, so that long engine steps end early. Everything else belongs to the worker
// while the run is going.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "conversion/folder_saver.h"
#include "conversion/run_frame.h"
#include "conversion/run_inputs.h"
#include "conversion/run_job.h"
#include "conversion/run_result.h"
#include "conversion/run_events.h"
#include "notes/notes_engine.h"
#include "platform/os/stop_flag.h"
#include "platform/os/user_dialogs.h"
#include "report/item_journal.h"
#include "report/resume.h"

namespace ostrel {

enum class SourceResult { Completed, Cancelled };

class ConversionRun {
 public:
  // engine, inputs, events, dialogs and stop are not owned and must outlive the run. The
  // engine must have its session started; in a single-source run it must have the source open.
  ConversionRun(NotesEngine& engine, RunInputs& inputs, RunEvents& events, UserDialogs& dialogs,
                const StopFlag& stop);

  // The worker procedure: stores the saving mode in the engine, converts the sources of the
  // inputs and tells how the run ended. Returns 1.
  int RunConversion();

  // Saves the folders of the folder list for source i, whose database the engine has open.
  SourceResult SaveSource(std::size_t i);

  // A new PDF job whose output base folder is destination root + output folder name. Returns 1.
  int NewPdfJob();
  // Sets the current PDF job's output base folder, unchanged.
  void SetJobOutputFolder(std::u16string folder);
  // Saves one folder (name with its trailing "\") into the current PDF job's tree. A list run
  // skips folders whose name contains "$All". Returns FolderSaver::Save's result. A folder
  // that is not saved, or not whole, is named in the result with the reason, and FolderEnded.
  int SaveFolder(const SourceFolder& folder);

  // A resumed run: the items of resume are skipped. Not owned; set before RunConversion.
  void SetResume(const ResumeIndex* resume) { saver_.SetResume(resume); }
  // Where every item's files will go is noted in journal before they are made (see
  // report/item_journal.h). Not owned; null: nothing is noted.
  void SetJournal(ItemJournal* journal) { log_.journal = journal; }

  bool StopRequested() const noexcept { return stop_.Requested(); }
  bool Running() const noexcept { return running_; }

  const RunResult& Result() const { return result_; }

 private:
  // Every item's end goes to the result and the events; its start to the journal.
  struct ItemLog : ItemOutcomeSink {
    ItemLog(RunResult& r, RunEvents& e) : result(r), events(e) {}
    void ItemStarting(const ItemRecord& planned) override;
    void ItemSaved(const ItemRecord& outcome) override;
    RunResult& result;
    RunEvents& events;
    ItemJournal* journal = nullptr;
  };

  void RunListSources();
  void EndFolder(const SourceFolder& folder, FolderIssues issues);

  NotesEngine& engine_;
  RunInputs& inputs_;
  RunEvents& events_;
  UserDialogs& dialogs_;
  const StopFlag& stop_;
  bool running_ = false;
  std::unique_ptr<RunJob> job_;
  FolderSaver saver_;
  RunResult result_;
  ItemLog log_{result_, events_};
  RunFrame frame_{inputs_, events_, result_, stop_};
};

}  // namespace ostrel
