#include "conversion/run_frame.h"

#include "conversion/run_texts.h"
#include "naming/backslash_path.h"
#include "naming/output_folders.h"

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

void RunFrame::ListSources() {
  if (inputs_.source_mode != SourceMode::List) {
    view_.ShowStatusList(false);
    result_.sources.push_back({inputs_.source_path, inputs_.server_name, {}, {}});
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
  view_.SetCaption(std::u16string(kCaptionGettingFolders) + path);
  std::vector<std::u16string> folders;
  const int scanned = engine.ScanMailbox(path, inputs_.server_name, folders, true);
  inputs_.folder_list = std::move(folders);
  if (Stopped()) {
    SetSourceStatus(i, kStatusCancelled);
    return false;
  }
  if (!scanned) {
    result_.sources[i].error = engine.LastErrorText();
    SetSourceStatus(i, kStatusFailed);
    return false;
  }
  return true;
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

bool SkippedInListRun(const RunInputs& inputs, std::u16string_view folder_name) {
  return inputs.source_mode == SourceMode::List && folder_name.find(u"$All") != std::u16string_view::npos;
}

}  // namespace ostrel
