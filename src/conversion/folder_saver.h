// Saving one mailbox folder: FolderSaver maps the folder to its output folder and prepares it,
// SaveViewFolder opens the view or folder in the engine's open database, and SaveFolderItems
// walks its entries, exports each body, classifies the document and calls the save path with
// the item its kind renders. SaveDocuments does the same for a list of documents (the unfiled
// documents). Failures are absorbed at each level; what they cost is told in FolderIssues and
// in the outcome of each item.
#pragma once

#include <string>
#include <vector>

#include "conversion/source_folder.h"
#include "conversion/run_job.h"
#include "notes/notes_engine.h"
#include "render/save_target.h"
#include "report/resume.h"

namespace ostrel {

// What did not come of a folder: why it (or the rest of it) was not saved, and why what was
// saved is not the whole folder. Both empty when it was saved whole.
struct FolderIssues {
  std::string not_saved;
  std::vector<std::string> incomplete;
};

// The items progress's text: the item's number of the folder's n ("Saving Item 2 of 7 ...").
std::u16string ItemProgressText(long i, long n);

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
  // The source the folders saved next belong to (as the run holds it), for the items' origin.
  void SetSource(std::u16string source, std::u16string server) {
    source_ = std::move(source);
    server_ = std::move(server);
  }
  // Items to skip as converted by an earlier run; null: none. Not owned.
  void SetResume(const ResumeIndex* resume) { resume_ = resume; }
  // Prepares the folder's output folder (OutputFolderName: "($Inbox)\" -> "Inbox\") and saves
  // the view or folder (SaveViewFolder), or the unfiled documents (SaveDocuments), into it.
  // 0 when the output folder could not be prepared (or nothing is pointed at), else 1. issues,
  // when given, receives what did not come of the folder.
  int Save(const SourceFolder& folder, FolderIssues* issues = nullptr);

 private:
  NotesEngine* engine_ = nullptr;
  RunJob* job_ = nullptr;
  ItemOutcomeSink* outcomes_ = nullptr;
  PdfSettings settings_;
  std::u16string source_;
  std::u16string server_;
  const ResumeIndex* resume_ = nullptr;
};

// Opens the view or folder (ResolveFolder) into the engine's current folder and, when its name
// reads back unchanged, saves its entries. 0 for an empty name or a failure (last error text
// "Error while parsing folders", the folder's remaining entries unsaved); 1 otherwise, also
// when the database has no such view or folder. issues, when given, receives why the folder
// was not saved, or not whole (part of its entry list unreadable, its name repaired). resume
// (may be null) and folder.entries as for SaveFolderItems.
int SaveViewFolder(NotesEngine& engine, const SourceFolder& folder, SaveTarget& target,
                   FolderIssues* issues = nullptr, const ResumeIndex* resume = nullptr);

// Saves every entry of the engine's current (open) folder, one after another, until the stop
// flag is set; target.origin names the source and folder, the loop sets entry and note ID. An
// entry whose document cannot be got or opened (an entry that names no note, say) is reported
// to the outcome sink as an item without PDF, with the reason. An entry that resume holds is
// not saved again: it is reported as already converted, and a default name it had is counted
// again, so that later default names come out as in an uninterrupted run. Only the entries of
// range are saved; a range of part of the folder is named as in a walk of the whole folder
// (folder_part.h).
void SaveFolderItems(NotesEngine& engine, SaveTarget& target, const ResumeIndex* resume = nullptr,
                     const EntryRange& range = {});

// Saves the documents of the engine's open database with the note IDs, in order, as
// SaveFolderItems saves a folder's entries.
void SaveDocuments(NotesEngine& engine, const std::vector<LNNOTEID>& notes, SaveTarget& target,
                   const ResumeIndex* resume = nullptr, const EntryRange& range = {});

}  // namespace ostrel
