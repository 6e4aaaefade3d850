/*
 * Collects the note IDs of "($All)" and keeps those that no listed view or folder holds, in
 * "($All)" order.
 */
#include "conversion/unfiled_documents.h"

#include <unordered_set>

#include "notes/api_check.h"

namespace ostrel {

namespace {

// The note IDs of the entries of the view, in order; entries that name no note are left out.
std::vector<LNNOTEID> EntryIds(LNViewFolder view) {
  std::vector<LNNOTEID> ids;
  Require(view.Open(0));
  const LNINT n = view.GetEntryCount();
  for (LNINT i = 0; i < n; ++i) {
    LNVFEntry entry;
    // A failed GetEntry drops only that entry; the read goes on.
    if (view.GetEntry(i, &entry) == LNNOERROR && entry.GetNoteID() != 0) ids.push_back(entry.GetNoteID());
  }
  view.Close();
  return ids;
}

}  // namespace

std::optional<std::vector<LNNOTEID>> UnfiledDocuments(NotesEngine& engine,
                                                      const std::vector<SourceFolder>& folders) {
  std::vector<LNNOTEID> all;
  try {
    // The unit has index -1, so ResolveFolder takes the first "($All)"; any LNException here gives
    // no list at all.
    all = EntryIds(ResolveFolder(engine, {std::u16string(kAllDocumentsView) + u"\\"}));
  } catch (const LNException&) {
    return std::nullopt;
  }
  std::unordered_set<LNNOTEID> held;
  for (const SourceFolder& folder : folders) {
    if (folder.unfiled) continue;
    try {
      for (LNNOTEID id : EntryIds(ResolveFolder(engine, folder))) held.insert(id);
    } catch (const LNException&) {
    }
  }
  std::vector<LNNOTEID> unfiled;
  for (LNNOTEID id : all)
    if (held.insert(id).second) unfiled.push_back(id);
  return unfiled;
}

}  // namespace ostrel
