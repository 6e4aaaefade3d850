#include "conversion/run_frame.h"

#include "conversion/run_texts.h"
#include "conversion/unfiled_documents.h"
#include "naming/backslash_path.h"
#include "naming/output_folders.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

constexpr RunBar kBars[] = {RunBar::Folder, RunBar::Item, RunBar::Body};

}  // namespace

RunFrame::RunFrame(RunInputs& inputs, RunView& view, RunResult& result, const StopFlag& stop)
    : inputs_(inputs), view_(view), result_(result), stop_(stop) {}

void RunFrame::Open() {
  started_ = std::chrono::steady_clock::now();
  view_.Repaint();
  view_.ShowRunButtons(true);
  view_.Bar(RunBar::Folder).SetPos(0);
  view_.Bar(RunBar::Item).SetPos(0);
  view_.SetCaption(kCaptionInitializing);
  for (RunBar bar : kBars) view_.ShowBar(bar, false);
}

void RunFrame::ShowBars() {
  for (RunBar bar : kBars) view_.ShowBar(bar, true);
}

void RunFrame::ListSources(NotesEngine& engine) {
  if (inputs_.source_mode != SourceMode::List) {
    view_.ShowStatusList(false);
    result_.sources.push_back({inputs_.source_path, inputs_.server_name, {}, {}});
    AddUnfiled(0, engine);
    return;
  }
  view_.ShowStatusList(true);
  view_.ClearStatusRows();
  for (std::size_t i = 0; i < inputs_.source_list.size(); ++i) {
    const std::u16string server = i < inputs_.server_list.size() ? inputs_.server_list[i] : u"";
    view_.AddStatusRow(inputs_.source_list[i], kStatusPending, server);
    result_.sources.push_back({inputs_.source_list[i], server, std::u16string(kStatusPending), {}});
  }
}

bool RunFrame::ReadListSource(std::size_t i, NotesEngine& engine) {
  SetSourceStatus(i, kStatusProcessing);
  const std::u16string path = result_.sources[i].path;
  inputs_.source_path = path;
  inputs_.destination_root = inputs_.list_destination_root;
  inputs_.output_folder_name = ListRunOutputFolderName(path);
  inputs_.server_name = result_.sources[i].server;
  if (const auto unreadable = inputs_.unreadable_sources.find(path); unreadable != inputs_.unreadable_sources.end()) {
    inputs_.folder_list.clear();
    result_.sources[i].error = unreadable->second;
    SetSourceStatus(i, kStatusFailed);
    return false;
  }
  view_.SetCaption(std::u16string(kCaptionGettingFolders) + path);
  std::vector<std::u16string> folders;
  std::vector<LNINT> indices;
  const int scanned = engine.ScanMailbox(path, inputs_.server_name, folders, true, &indices);
  inputs_.folder_list = ListedFolders(folders, indices);
  if (Stopped()) {
    SetSourceStatus(i, kStatusCancelled);
    return false;
  }
  if (!scanned) {
    result_.sources[i].error = engine.LastErrorText();
    SetSourceStatus(i, kStatusFailed);
    return false;
  }
  for (const NotesEngine::ScanProblem& problem : engine.ScanProblems())
    result_.skipped_folders.push_back({path, problem.name, "it cannot be opened: " + Utf16ToUtf8(problem.reason)});
  AddUnfiled(i, engine);
  return true;
}

void RunFrame::AddUnfiled(std::size_t i, NotesEngine& engine) {
  if (!inputs_.count_unfiled) return;
  std::vector<SourceFolder> converted;
  for (const SourceFolder& folder : inputs_.folder_list)
    if (!SkippedInListRun(inputs_, folder)) converted.push_back(folder);
  std::optional<std::vector<LNNOTEID>> unfiled = UnfiledDocuments(engine, converted);
  if (!unfiled) return;
  result_.sources[i].unfiled_documents = static_cast<long>(unfiled->size());
  if (inputs_.unfiled_folder_name.empty()) return;
  result_.unfiled_folder = inputs_.unfiled_folder_name;
  if (unfiled->empty()) return;
  SourceFolder documents;
  documents.name = WithTrailingSeparator(inputs_.unfiled_folder_name);
  documents.unfiled = true;
  documents.notes = std::move(*unfiled);
  inputs_.folder_list.push_back(std::move(documents));
}

void RunFrame::SetSourceStatus(std::size_t i, std::u16string_view status) {
  if (inputs_.source_mode == SourceMode::List) view_.SetStatus(static_cast<int>(i), status);
  result_.sources[i].status = status;
}

void RunFrame::Close() {
  const bool stopped = Stopped();
  view_.SetCaption(stopped ? kCaptionAborted : kCaptionComplete);
  for (RunBar bar : kBars) view_.ShowBar(bar, false);
  view_.ShowStatusList(false);
  const bool many = inputs_.source_mode == SourceMode::List && inputs_.source_list.size() > 1;
  result_.completion_folder =
      many ? inputs_.destination_root
           : inputs_.destination_root + kBackslash + inputs_.output_folder_name;
  result_.stopped = stopped;
  result_.elapsed = std::chrono::steady_clock::now() - started_;
  view_.ShowCompletion(stopped ? kCompletionTitleAborted : kCompletionTitleComplete,
                       result_.completion_folder);
  view_.ShowRunButtons(false);
  view_.Repaint();
}

bool SkippedInListRun(const RunInputs& inputs, const SourceFolder& folder) {
  return inputs.source_mode == SourceMode::List && !folder.unfiled && ListRunSkips(folder.name);
}

bool ListRunSkips(std::u16string_view folder_name) { return folder_name.find(u"$All") != std::u16string_view::npos; }

}  // namespace ostrel
