// The framing of a conversion run, the same whether one worker converts in this process or
// several worker processes share the work: the start (the sources of the run into the result,
// told as RunStarted), the reading of each list source (its state, the run inputs rewritten for
// it, its folder list), the state of every source as it goes, and the end (completion folder,
// timing, RunEnded). The run that uses it converts the folders in between.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/run_events.h"
#include "conversion/run_inputs.h"
#include "conversion/run_result.h"
#include "notes/notes_engine.h"
#include "platform/os/stop_flag.h"

namespace ostrel {

class RunFrame {
 public:
  // inputs, events, result and stop are not owned and must outlive the frame.
  RunFrame(RunInputs& inputs, RunEvents& events, RunResult& result, const StopFlag& stop);

  // Starts the clock and puts the run's sources into the result, all pending: a list run's
  // every source of the list; a single-source run's one source, with its unfiled documents
  // (AddUnfiled) from the database the engine has open. Then RunStarted.
  void Open(NotesEngine& engine);
  std::size_t SourceCount() const { return result_.sources.size(); }

  // Reads source i of a list run: state Reading (SourceStarted), the run inputs become those
  // of the source (path, server, the list destination root and ListRunOutputFolderName), and
  // the engine scans it into the inputs' folder list (the folders it cannot open named as
  // skipped in the result), then AddUnfiled. True when its folders are to be saved; false after
  // a stop (Cancelled) or a failed scan (Failed, with the engine's error text).
  bool ReadListSource(std::size_t i, NotesEngine& engine);
  // Source i's unfiled documents, when the inputs ask to count them and its database (open in
  // the engine) has "($All)": their number goes into the result, and when the inputs name an
  // unfiled folder and there are some, the folder list gets them as its last unit.
  void AddUnfiled(std::size_t i, NotesEngine& engine);
  // Source i's folders are being converted (SourceConverting).
  void SourceConverting(std::size_t i);
  // Source i has ended in state (SourceEnded).
  void EndSource(std::size_t i, SourceState state);

  // The completion folder (the destination root when a list run had several sources, else
  // destination root + "\" + output folder name, as the inputs stand now), whether the run was
  // stopped, the time taken; then RunEnded.
  void Close();

  bool Stopped() const { return stop_.Requested(); }

 private:
  RunInputs& inputs_;
  RunEvents& events_;
  RunResult& result_;
  const StopFlag& stop_;
  std::chrono::steady_clock::time_point started_;
};

// A list run leaves out every view whose name contains "$All" (ListRunSkips; but never the
// unfiled documents); a single-source run saves what it was given.
bool SkippedInListRun(const RunInputs& inputs, const SourceFolder& folder);
bool ListRunSkips(std::u16string_view folder_name);

}  // namespace ostrel
