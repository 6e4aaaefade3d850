/*
 * Frames a conversion run around the folder work. Open puts every source into the result as
 * pending and sends RunStarted; ReadListSource rewrites the shared inputs for each list source and
 * scans it; SourceConverting and EndSource move a source's state and tell the events; Close
 * records the completion folder, the stop and the time taken. The inputs are rewritten in place,
 * so each list source's folder list replaces the last one, and Close sees the inputs as the last
 * source read left them. AddUnfiled needs the source's database open in the engine, so it runs
 * right after a scan, or at Open for a single source.
 */
#include "conversion/run_frame.h"

#include "conversion/unfiled_documents.h"
#include "naming/backslash_path.h"
#include "naming/output_folders.h"
#include "platform/os/text.h"

namespace ostrel {

RunFrame::RunFrame(RunInputs& inputs, RunEvents& events, RunResult& result, const StopFlag& stop)
    : inputs_(inputs), events_(events), result_(result), stop_(stop) {}

void RunFrame::Open(NotesEngine& engine) {
  started_ = std::chrono::steady_clock::now();
  const bool list = inputs_.source_mode == SourceMode::List;
  if (list) {
    for (std::size_t i = 0; i < inputs_.source_list.size(); ++i) {
      // A server list shorter than the source list gives the remaining sources the empty server, a
      // local file.
      const std::u16string server = i < inputs_.server_list.size() ? inputs_.server_list[i] : u"";
      result_.sources.push_back({inputs_.source_list[i], server, SourceState::Pending, {}});
    }
  } else {
    result_.sources.push_back({inputs_.source_path, inputs_.server_name, SourceState::Pending, {}});
    // Index 0, the only source; its database is already open in the engine, so no scan comes
    // first.
    AddUnfiled(0, engine);
  }
  events_.RunStarted({list, result_.sources});
}

bool RunFrame::ReadListSource(std::size_t i, NotesEngine& engine) {
  result_.sources[i].status = SourceState::Reading;
  events_.SourceStarted(i);
  const std::u16string path = result_.sources[i].path;
  // From here on the inputs describe this source only; whatever the previous source set is
  // overwritten.
  inputs_.source_path = path;
  inputs_.destination_root = inputs_.list_destination_root;
  inputs_.output_folder_name = ListRunOutputFolderName(path);
  inputs_.server_name = result_.sources[i].server;
  if (const auto unreadable = inputs_.unreadable_sources.find(path);
      unreadable != inputs_.unreadable_sources.end()) {
    // The folder list is emptied so that no folder of the previous source is converted under this
    // one; the engine is never asked.
    inputs_.folder_list.clear();
    result_.sources[i].error = unreadable->second;
    EndSource(i, SourceState::Failed);
    return false;
  }
  std::vector<std::u16string> folders;
  std::vector<LNINT> indices;
  const int scanned = engine.ScanMailbox(path, inputs_.server_name, folders, true, &indices);
  inputs_.folder_list = ListedFolders(folders, indices);
  // The stop is checked before the scan's outcome, so a stop during the scan ends the source as
  // Cancelled even when the scan failed.
  if (Stopped()) {
    EndSource(i, SourceState::Cancelled);
    return false;
  }
  if (!scanned) {
    result_.sources[i].error = engine.LastErrorText();
    EndSource(i, SourceState::Failed);
    return false;
  }
  // Folders the scan could not open are named as skipped, and the source still goes on with the
  // rest.
  for (const NotesEngine::ScanProblem& problem : engine.ScanProblems())
    result_.skipped_folders.push_back(
        {path, problem.name, "it cannot be opened: " + Utf16ToUtf8(problem.reason)});
  AddUnfiled(i, engine);
  return true;
}

void RunFrame::AddUnfiled(std::size_t i, NotesEngine& engine) {
  if (!inputs_.count_unfiled) return;
  std::vector<SourceFolder> converted;
  for (const SourceFolder& folder : inputs_.folder_list)
    if (!SkippedInListRun(inputs_, folder)) converted.push_back(folder);
  std::optional<std::vector<LNNOTEID>> unfiled = UnfiledDocuments(engine, converted);
  // No answer leaves the source's count at its default 0 and adds no folder.
  if (!unfiled) return;
  result_.sources[i].unfiled_documents = static_cast<long>(unfiled->size());
  // An empty unfiled folder name means the documents are only counted.
  if (inputs_.unfiled_folder_name.empty()) return;
  result_.unfiled_folder = inputs_.unfiled_folder_name;
  // The result names the unfiled folder even when there are no documents; with some, they become
  // the last folder, flagged unfiled so SkippedInListRun keeps it whatever its name.
  if (unfiled->empty()) return;
  SourceFolder documents;
  documents.name = WithTrailingSeparator(inputs_.unfiled_folder_name);
  documents.unfiled = true;
  documents.notes = std::move(*unfiled);
  inputs_.folder_list.push_back(std::move(documents));
}

void RunFrame::SourceConverting(std::size_t i) {
  result_.sources[i].status = SourceState::Converting;
  events_.SourceConverting(i);
}

void RunFrame::EndSource(std::size_t i, SourceState state) {
  result_.sources[i].status = state;
  events_.SourceEnded(i, result_.sources[i]);
}

void RunFrame::Close() {
  // A list run of one source gets a completion folder like a single-source run: destination root +
  // "\" + output folder name.
  const bool many = inputs_.source_mode == SourceMode::List && inputs_.source_list.size() > 1;
  result_.completion_folder =
      many ? inputs_.destination_root : inputs_.destination_root + kBackslash + inputs_.output_folder_name;
  result_.stopped = Stopped();
  result_.elapsed = std::chrono::steady_clock::now() - started_;
  events_.RunEnded(result_);
}

bool SkippedInListRun(const RunInputs& inputs, const SourceFolder& folder) {
  return inputs.source_mode == SourceMode::List && !folder.unfiled && ListRunSkips(folder.name);
}

bool ListRunSkips(std::u16string_view folder_name) {
  // A case-sensitive substring test, so "($All)" and any other name containing "$All" match.
  return folder_name.find(u"$All") != std::u16string_view::npos;
}

}  // namespace ostrel
