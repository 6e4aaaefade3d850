// The framing of a conversion run, the same whether one worker converts in this process or
// several worker processes share the work: the start (buttons, bars, first caption, the status
// list of a list run), the reading of each list source (its status, the run inputs rewritten
// for it, its folder list), and the end (final caption, completion dialog, timing). The run
// that uses it converts the folders in between.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/run_inputs.h"
#include "conversion/run_result.h"
#include "conversion/run_view.h"
#include "notes/notes_engine.h"
#include "platform/os/stop_flag.h"

namespace ostrel {

class RunFrame {
 public:
  // inputs, view, result and stop are not owned and must outlive the frame.
  RunFrame(RunInputs& inputs, RunView& view, RunResult& result, const StopFlag& stop);

  // Starts the clock; run buttons shown, folder and item bars at 0 and every bar hidden, the
  // caption "Initializing saving .. please wait...".
  void Open();
  // Shows the three bars (once the worker is ready to convert).
  void ShowBars();
  // A list run: the status list shown with one "Pending" row per source, each also a source of
  // the result. A single-source run: the status list hidden, the one source in the result, and
  // its unfiled documents (AddUnfiled) from the database the engine has open.
  void ListSources(NotesEngine& engine);
  std::size_t SourceCount() const { return result_.sources.size(); }

  // Reads source i of a list run: status "Processing...", the run inputs become those of the
  // source (path, server, the list destination root and ListRunOutputFolderName), caption
  // "Getting Folders from File : " + path, and the engine scans it into the inputs' folder
  // list (the folders it cannot open named as skipped in the result), then AddUnfiled. True
  // when its folders are to be saved; false after a stop (status "Saving cancelled by user") or
  // a failed scan (status "Fail to save", with the engine's error text).
  bool ReadListSource(std::size_t i, NotesEngine& engine);
  // Source i's unfiled documents, when the inputs ask to count them and its database (open in
  // the engine) has "($All)": their number goes into the result, and when the inputs name an
  // unfiled folder and there are some, the folder list gets them as its last unit.
  void AddUnfiled(std::size_t i, NotesEngine& engine);
  // The status of source i, in the status list (list runs) and in the result.
  void SetSourceStatus(std::size_t i, std::u16string_view status);

  // The final caption (stopped or complete), bars and status list hidden, the completion
  // folder (the destination root when a list run had several sources, else destination root +
  // "\" + output folder name, as the inputs stand now), the time taken, the completion dialog,
  // and the buttons of an idle page.
  void Close();

  bool Stopped() const { return stop_.Requested(); }

 private:
  RunInputs& inputs_;
  RunView& view_;
  RunResult& result_;
  const StopFlag& stop_;
  std::chrono::steady_clock::time_point started_;
};

// A list run leaves out every view whose name contains "$All" (ListRunSkips; but never the
// unfiled documents); a single-source run saves what it was given.
bool SkippedInListRun(const RunInputs& inputs, const SourceFolder& folder);
bool ListRunSkips(std::u16string_view folder_name);

}  // namespace ostrel
