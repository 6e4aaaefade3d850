// One unit of a run's folder list: a view or folder of the source, addressed by its place in
// the database's view and folder array (two folders may have the same name, and the API's
// lookup by name finds only the first), or the source's unfiled documents (see
// unfiled_documents.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notes/notes_engine.h"
#include "platform/notesapi/lnglobal.h"

namespace ostrel {

// Entries of a folder by their 0-based place: from first up to (not including) end; an end
// below 0 stands for the folder's end.
struct EntryRange {
  long first = 0;
  long end = -1;

  bool Whole() const { return first <= 0 && end < 0; }
  bool operator==(const EntryRange&) const = default;
};

struct SourceFolder {
  // A view or folder: its name followed by one "\" ("($Inbox)\"). The unfiled documents: the
  // name of the output folder they go to, followed by one "\".
  std::u16string name;
  // A view or folder: its index in the folder array; -1 for the first view or folder of the name.
  long index = -1;
  // The unfiled documents: true, with their note IDs in the order of "($All)".
  bool unfiled = false;
  std::vector<LNNOTEID> notes;
  // The entries to convert: all of them, or a worker's part of a folder split between workers
  // (conversion/work_plan.h).
  EntryRange entries;

  bool operator==(const SourceFolder&) const = default;
};

// The view or folder that folder stands for in the engine's open database, unopened: the entry
// of the folder array at its index when that entry has its name, else the first of its name.
// Throws LNException (LNERR_VIEW_NOT_FOUND when there is none).
LNViewFolder ResolveFolder(NotesEngine& engine, const SourceFolder& folder);

// Every view or folder of the engine's folder array with the name (one trailing "\" ignored),
// in array order; empty when there is none.
std::vector<SourceFolder> FoldersNamed(NotesEngine& engine, std::u16string_view name);

// The folders of a scan's list (names with "\") and their indices in the folder array.
std::vector<SourceFolder> ListedFolders(const std::vector<std::u16string>& names,
                                        const std::vector<LNINT>& indices);

// The output folder name of folder (a backslash path relative to the output base folder, ending
// with "\"): the unfiled documents' name through MapFolderName; a view or folder's through
// DistinctOutputFolderNames of every name of the engine's folder array, so that a second
// folder of a name gets an output folder of its own.
std::u16string OutputFolderName(NotesEngine& engine, const SourceFolder& folder);

}  // namespace ostrel
