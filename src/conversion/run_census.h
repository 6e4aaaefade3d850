// What a run will convert, read before it starts: every source's folders to be saved and the
// entries (note IDs and UNIDs) of each, and every source's replica ID. Cheap next to converting: databases
// are opened and views listed, no document is read. The command line takes its totals for the progress line
// from it, and names the items a stopped run did not reach.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "conversion/run_inputs.h"
#include "conversion/run_result.h"
#include "notes/notes_engine.h"
#include "render/save_target.h"

namespace ostrel {

struct CensusEntry {
  LNNOTEID note_id = 0;  // 0 for an entry that names no readable note
  LNUNID unid;           // the null UNID when the note has none
};

struct CensusFolder {
  std::u16string name;               // with its trailing "\"
  std::vector<CensusEntry> entries;  // in view order
};

struct CensusSource {
  std::u16string path;  // as the run holds it
  std::u16string server;
  std::vector<CensusFolder> folders;
  std::string replica_id;  // "" when the database has none or cannot be read
};

struct RunCensus {
  std::vector<CensusSource> sources;
  long Items() const;
};

// A list run's census scans every source of the list (the engine's open database changes; a
// source that cannot be read has no folders); a single-source run's reads the folders of the
// folder list in the database the engine has open. A list run leaves out the "$All" views, as
// it does when it converts; the unfiled documents count as a last folder when the run converts
// them. Ends early, with what it has, when the engine's stop flag is set.
RunCensus TakeCensus(NotesEngine& engine, const RunInputs& inputs);

// Calls not_reached for each item of census for which ended is false, in census order, with why
// the run did not reach it: "the run was stopped before it", "its folder was skipped: " and the
// folder's reason in result, or "the run did not reach it".
void ForEachNotReached(
    const RunCensus& census, const RunResult& result, const std::function<bool(const ItemKey& item)>& ended,
    const std::function<void(const ItemKey& item, const std::string& reason)>& not_reached);

}  // namespace ostrel
