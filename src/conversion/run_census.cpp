#include "conversion/run_census.h"

#include "conversion/run_frame.h"

namespace ostrel {

namespace {

std::vector<CensusFolder> CountFolders(NotesEngine& engine, const RunInputs& inputs,
                                       const std::vector<std::u16string>& names) {
  std::vector<CensusFolder> folders;
  for (const std::u16string& name : names) {
    if (SkippedInListRun(inputs, name)) continue;
    CensusFolder folder{name, {}};
    engine.OpenFolderForList(name, [&](LNViewFolder& view) {
      const LNINT n = view.GetEntryCount();
      for (LNINT i = 0; i < n; ++i) {
        LNVFEntry entry;
        folder.entries.push_back(view.GetEntry(i, &entry) == LNNOERROR ? entry.GetNoteID() : 0);
      }
    });
    folders.push_back(std::move(folder));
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
    census.sources.push_back({inputs.source_path, inputs.server_name, CountFolders(engine, inputs, inputs.folder_list)});
    return census;
  }
  for (std::size_t i = 0; i < inputs.source_list.size() && !engine.StopRequested(); ++i) {
    const std::u16string server = i < inputs.server_list.size() ? inputs.server_list[i] : u"";
    CensusSource source{inputs.source_list[i], server, {}};
    std::vector<std::u16string> names;
    if (engine.ScanMailbox(source.path, server, names, true)) source.folders = CountFolders(engine, inputs, names);
    census.sources.push_back(std::move(source));
  }
  return census;
}

}  // namespace ostrel
