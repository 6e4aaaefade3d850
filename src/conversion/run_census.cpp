#include "conversion/run_census.h"

#include <algorithm>

#include "conversion/run_frame.h"
#include "conversion/unfiled_documents.h"
#include "naming/backslash_path.h"
#include "notes/api_check.h"
#include "notes/note_identity.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

// The entry of a document of the open database (of the unfiled ones).
CensusEntry EntryOfNote(NotesEngine& engine, LNNOTEID id) {
  LNDocument document;
  try {
    if (engine.Database().GetDocument(id, &document) == LNNOERROR) return {id, UnidOf(document)};
  } catch (const LNException&) {
  }
  return {id, {}};
}

// The entry of a view's entry; note ID 0 when it cannot be read.
CensusEntry EntryOfView(const LNViewFolder& view, LNINT i) {
  LNVFEntry entry;
  LNDocument document;
  try {
    if (view.GetEntry(i, &entry) != LNNOERROR) return {};
    if (entry.GetDocument(&document) == LNNOERROR) return {entry.GetNoteID(), UnidOf(document)};
  } catch (const LNException&) {
  }
  return {entry.GetNoteID(), {}};
}

// The folder's entries; none when it cannot be opened (the run then skips it). The census is
// kept for the whole run, so each folder's entries take exactly the room they need: a vector
// grown entry by entry would hold up to twice that.
std::vector<CensusEntry> EntriesOf(NotesEngine& engine, const SourceFolder& folder) {
  std::vector<CensusEntry> entries;
  if (folder.unfiled) {
    entries.reserve(folder.notes.size());
    for (LNNOTEID id : folder.notes) entries.push_back(EntryOfNote(engine, id));
    return entries;
  }
  try {
    LNViewFolder view = ResolveFolder(engine, folder);
    Require(view.Open(0));
    const LNINT n = view.GetEntryCount();
    entries.reserve(static_cast<std::size_t>(std::max<LNINT>(n, 0)));
    for (LNINT i = 0; i < n; ++i) entries.push_back(EntryOfView(view, i));
    view.Close();
  } catch (const LNException&) {
  }
  return entries;
}

// The folders the run converts of the database the engine has open, with the unfiled
// documents last when the run converts them.
std::vector<CensusFolder> CountFolders(NotesEngine& engine, const RunInputs& inputs,
                                       const std::vector<SourceFolder>& listed) {
  std::vector<SourceFolder> converted;
  for (const SourceFolder& folder : listed)
    if (!SkippedInListRun(inputs, folder)) converted.push_back(folder);
  std::vector<CensusFolder> folders;
  folders.reserve(converted.size() + 1);
  for (const SourceFolder& folder : converted) folders.push_back({folder.name, EntriesOf(engine, folder)});
  if (inputs.count_unfiled && !inputs.unfiled_folder_name.empty()) {
    const std::optional<std::vector<LNNOTEID>> unfiled = UnfiledDocuments(engine, converted);
    if (unfiled && !unfiled->empty()) {
      SourceFolder notes;
      notes.unfiled = true;
      notes.notes = *unfiled;
      folders.push_back({WithTrailingSeparator(inputs.unfiled_folder_name), EntriesOf(engine, notes)});
    }
  }
  return folders;
}

}  // namespace

long RunCensus::Items() const {
  long n = 0;
  for (const CensusSource& s : sources)
    for (const CensusFolder& f : s.folders) n += static_cast<long>(f.entries.size());
  return n;
}

RunCensus TakeCensus(NotesEngine& engine, const RunInputs& inputs) {
  RunCensus census;
  if (inputs.source_mode != SourceMode::List) {
    census.sources.push_back({inputs.source_path, inputs.server_name,
                              CountFolders(engine, inputs, inputs.folder_list),
                              engine.DatabaseOpen() ? ReplicaIdOf(engine.Database()) : ""});
    return census;
  }
  for (std::size_t i = 0; i < inputs.source_list.size() && !engine.StopRequested(); ++i) {
    const std::u16string server = i < inputs.server_list.size() ? inputs.server_list[i] : u"";
    CensusSource source{inputs.source_list[i], server, {}, ""};
    std::vector<std::u16string> names;
    std::vector<LNINT> indices;
    if (!inputs.unreadable_sources.count(source.path) &&
        engine.ScanMailbox(source.path, server, names, true, &indices)) {
      source.folders = CountFolders(engine, inputs, ListedFolders(names, indices));
      if (engine.DatabaseOpen()) source.replica_id = ReplicaIdOf(engine.Database());
    }
    census.sources.push_back(std::move(source));
  }
  return census;
}

void ForEachNotReached(
    const RunCensus& census, const RunResult& result, const std::function<bool(const ItemKey& item)>& ended,
    const std::function<void(const ItemKey& item, const std::string& reason)>& not_reached) {
  for (const CensusSource& source : census.sources) {
    for (const CensusFolder& folder : source.folders) {
      std::string reason = result.stopped ? "the run was stopped before it" : "the run did not reach it";
      for (const SkippedFolder& skipped : result.skipped_folders)
        if (skipped.source == source.path && skipped.folder == folder.name)
          reason = "its folder was skipped: " + skipped.reason;
      for (std::size_t i = 0; i < folder.entries.size(); ++i) {
        const CensusEntry& entry = folder.entries[i];
        const ItemKey origin{N(source.path),           N(source.server), KeyFolder(N(folder.name)),
                             static_cast<long>(i + 1), entry.note_id,    source.replica_id,
                             entry.unid.Text()};
        if (!ended(origin)) not_reached(origin, reason);
      }
    }
  }
}

}  // namespace ostrel
