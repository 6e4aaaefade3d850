// One conversion run: the worker procedure RunConversion and the per-source step SaveSource,
// with the main frame's entry operations they use (NewPdfJob, SetJobOutputFolder,
// SaveFolder). The run reads and rewrites the RunInputs that the front end filled, reports
// through a RunView and collects a RunResult.
//
// Threads: RunConversion runs on one worker thread (or the command line's main thread);
// RequestStop may be called from any thread, and from a signal handler (it only stores to two
// lock-free atomics). Everything else belongs to the worker while the run is going.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "conversion/folder_saver.h"
#include "conversion/run_inputs.h"
#include "conversion/run_job.h"
#include "conversion/run_result.h"
#include "conversion/run_view.h"
#include "notes/notes_engine.h"

namespace ostrel {

enum class SourceResult { Completed, Cancelled };

class ConversionRun {
 public:
  // engine, inputs, view and notifier are not owned and must outlive the run. The engine must
  // have its session started; in a single-source run it must have the source open.
  ConversionRun(NotesEngine& engine, RunInputs& inputs, RunView& view, UserNotifier& notifier);

  // The worker procedure: stores the saving mode in the engine, converts the sources of the
  // inputs, shows the final caption and the completion dialog. Returns 1.
  int RunConversion();

  // Saves the folders of the folder list for the source whose database the engine has open.
  SourceResult SaveSource(std::u16string_view source_path);

  // A new PDF job whose output base folder is destination root + output folder name. Returns 1.
  int NewPdfJob();
  // Sets the current PDF job's output base folder, unchanged.
  void SetJobOutputFolder(std::u16string folder);
  // Saves one folder (name with its trailing "\") into the current PDF job's tree. A list run
  // skips folders whose name contains "$All". Returns FolderSaver::Save's result.
  int SaveFolder(std::u16string_view folder_name);

  // A confirmed stop request: sets the run's and the engine's stop flags.
  void RequestStop() noexcept;
  bool StopRequested() const noexcept { return stop_.load() != 0; }
  bool Running() const noexcept { return running_.load() != 0; }

  const RunResult& Result() const { return result_; }

 private:
  void RunListSources();
  void SetSourceStatus(int row, std::u16string_view status);

  NotesEngine& engine_;
  RunInputs& inputs_;
  RunView& view_;
  UserNotifier& notifier_;
  std::atomic<int> stop_{0};
  std::atomic<int> running_{0};
  std::unique_ptr<RunJob> job_;
  FolderSaver saver_;
  RunResult result_;
};

}  // namespace ostrel
