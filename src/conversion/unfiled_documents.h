// Unfiled documents: those of "($All)" that no folder of a run holds. A list run converts only
// the folders and the mail views a scan lists, so a document that lives only in a view left
// out (a calendar entry without invitees is held by "($Calendar)" and "($All)" alone) is
// converted by no folder; the run counts such documents per source and, when asked, converts
// them into an output folder of their own.
#pragma once

#include <optional>
#include <vector>

#include "conversion/source_folder.h"
#include "notes/notes_engine.h"

namespace ostrel {

// The name of the view that holds every document.
inline constexpr std::u16string_view kAllDocumentsView = u"($All)";

// The note IDs of the first view named "($All)" of the engine's open database, in its order
// and each once, that no view or folder of folders holds (unfiled units of the list hold
// nothing). nullopt when the database has no "($All)" or it cannot be read. A folder that
// cannot be read holds nothing.
std::optional<std::vector<LNNOTEID>> UnfiledDocuments(NotesEngine& engine,
                                                      const std::vector<SourceFolder>& folders);

}  // namespace ostrel
