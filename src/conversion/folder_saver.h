// Saving one mailbox folder: FolderSaver maps the folder to its output folder and prepares it,
// SaveViewFolder opens the view or folder of that name in the engine's open database, and
// SaveFolderItems walks its entries, exports each body, classifies the document and calls the
// save path with the item its kind renders. Failures are absorbed at each level.
#pragma once

#include <string_view>

#include "conversion/run_job.h"
#include "notes/notes_engine.h"
#include "render/save_target.h"

namespace ostrel {

class FolderSaver {
 public:
  // Non-owning; set just before each use.
  void Point(NotesEngine* engine, RunJob* job, ItemOutcomeSink* outcomes) {
    engine_ = engine;
    job_ = job;
    outcomes_ = outcomes;
  }
  // The user's PDF settings, handed to the PDF job with every item of the folders saved next.
  void SetSettings(const PdfSettings& settings) { settings_ = settings; }
  // Maps folder_name ("($Inbox)\" -> "Inbox\"), prepares that output folder and saves the
  // folder under its unmapped name. 0 when the output folder could not be prepared (or nothing
  // is pointed at), else 1.
  int Save(std::u16string_view folder_name);

 private:
  NotesEngine* engine_ = nullptr;
  RunJob* job_ = nullptr;
  ItemOutcomeSink* outcomes_ = nullptr;
  PdfSettings settings_;
};

// 0 for an empty name or a failure (last error text "Error while parsing folders", the
// folder's remaining entries unsaved); 1 otherwise, also when the database has no view or
// folder of that name. One trailing "\" of the name is ignored.
int SaveViewFolder(NotesEngine& engine, std::u16string_view folder_name, SaveTarget& target);

// Saves every entry of the engine's current (open) folder, one after another, until the stop
// flag is set. An entry whose document cannot be got or opened is reported to the outcome sink
// as an item without PDF.
void SaveFolderItems(NotesEngine& engine, SaveTarget& target);

}  // namespace ostrel
