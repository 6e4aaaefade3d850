// What a conversion run tells while it works: events with the data of what happened, which
// every front end words in its own way (the wizard's page as captions, bars, status rows and
// the completion dialog; the command line as its progress line, log and summary; a worker
// process as protocol lines for its parent). One question stays interactive: where to put a
// folder whose output path would be too long.
//
// All calls come from the run's thread, in order. A front end that owns windows forwards them
// to its user-interface thread, and blocks the run for the answer of the question. In a run
// with worker processes the folder and item events come from every worker, in the order the
// parent reads them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/run_result.h"
#include "notes/progress.h"
#include "render/save_target.h"

namespace ostrel {

// The answer of the path-too-long question: a new destination root and output folder name.
struct NewDestination {
  std::u16string folder_path;
  std::u16string file_name;
};

// The run's census at its start: every source it will read, all of them pending.
struct RunStart {
  bool list_run = false;  // the sources come from a list (each gets a status row)
  std::vector<SourceStatus> sources;
};

// A folder of a source is reached: the number-th of the count folders the source saves.
struct FolderStart {
  std::u16string source;
  std::u16string folder;  // the mailbox folder name with its trailing "\"
  long number = 0;        // 1-based
  long count = 0;
  // False for a folder the run passes over without converting (a list run leaves out the
  // "$All" views).
  bool converted = true;
  // Whether the items progress now counts this folder's items. Always so in this process; with
  // worker processes several folders are converted at once, and the progress follows one of
  // them until its folder ends (see RunEvents::FolderInView).
  bool in_view = true;
};

// A folder is done with: not saved at all (not_saved says why), or saved but not read whole
// (one reason each), or neither.
struct FolderEnd {
  std::u16string source;
  std::u16string folder;
  std::string not_saved;
  std::vector<std::string> incomplete;
};

class RunEvents {
 public:
  virtual ~RunEvents() = default;

  virtual void RunStarted(const RunStart& start) { (void)start; }
  // Source index (of RunStart::sources) is reached: a list run now reads its folder list.
  virtual void SourceStarted(std::size_t index) { (void)index; }
  // Source index has its folders and their conversion starts.
  virtual void SourceConverting(std::size_t index) { (void)index; }
  // Source index has ended: completed, failed (status.error says why) or cancelled.
  virtual void SourceEnded(std::size_t index, const SourceStatus& status) {
    (void)index;
    (void)status;
  }
  virtual void FolderStarted(const FolderStart& folder) { (void)folder; }
  virtual void FolderEnded(const FolderEnd& folder) { (void)folder; }
  // With worker processes: the items progress now follows this folder, started earlier (told
  // then by FolderStarted with in_view false), as the folder it followed has ended.
  virtual void FolderInView(const FolderStart& folder) { (void)folder; }
  // An item has ended, whatever became of it (skipped as already converted included).
  virtual void ItemEnded(const ItemRecord& outcome) { (void)outcome; }
  // The run has ended; result is whole (counts, sources, items not whole, folders).
  virtual void RunEnded(const RunResult& result) { (void)result; }

  // A folder's output path would be too long: a new destination, or nullopt to skip the folder.
  virtual std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) {
    (void)folder_name;
    return std::nullopt;
  }

  // What the engine moves while it works: the progress through a folder's items (with the
  // item's number as text) and through the body of the item being read; null for none. With
  // worker processes both follow the folder in view.
  virtual ProgressTarget* ItemsProgress() { return nullptr; }
  virtual ProgressTarget* BodyProgress() { return nullptr; }
};

}  // namespace ostrel
