#include "conversion/conversion_run.h"

#include "naming/backslash_path.h"
#include "naming/folder_names.h"
#include "naming/output_folders.h"
#include "conversion/run_texts.h"

namespace ostrel {

static_assert(std::atomic<int>::is_always_lock_free, "RequestStop must be signal-safe");

ConversionRun::ConversionRun(NotesEngine& engine, RunInputs& inputs, RunView& view,
                             UserNotifier& notifier)
    : engine_(engine), inputs_(inputs), view_(view), notifier_(notifier) {}

void ConversionRun::RequestStop() noexcept {
  stop_.store(1);
  engine_.RequestStop();
}

int ConversionRun::NewPdfJob() {
  engine_.SetCurrentPdfJob(nullptr);  // the engine never points at a discarded job
  job_ = std::make_unique<RunJob>(
      notifier_, OutputBaseFolder(inputs_.destination_root, inputs_.output_folder_name));
  return 1;
}

void ConversionRun::SetJobOutputFolder(std::u16string folder) {
  if (job_) job_->SetOutputBaseFolder(std::move(folder));
}

int ConversionRun::SaveFolder(std::u16string_view folder_name) {
  if (inputs_.source_mode == SourceMode::List && folder_name.find(u"$All") != std::u16string_view::npos)
    return 1;
  if (!job_) return 0;
  saver_.Point(&engine_, job_.get(), &result_);
  job_->Job().SetSettings(inputs_.pdf_settings);
  return saver_.Save(folder_name);
}

SourceResult ConversionRun::SaveSource(std::u16string_view source_path) {
  view_.SetStepNumber(3);
  view_.SetCaption(kCaptionInitializingSource);
  NewPdfJob();
  if (StopRequested()) return SourceResult::Cancelled;
  const long n = static_cast<long>(inputs_.folder_list.size());
  for (long k = 1; k <= n && !StopRequested(); ++k) {
    ProgressTarget& folder_bar = view_.Bar(RunBar::Folder);
    folder_bar.SetPos(static_cast<int>((100 * k) / n));
    folder_bar.SetText(FolderBarText(k, n));
    const std::u16string name = inputs_.folder_list[static_cast<std::size_t>(k - 1)];
    const std::u16string display = DisplayFolderName(name);
    view_.SetCaption(std::u16string(kCaptionSavingFolder) + display + u"...");
    view_.ShowCaption(true);
    if (FolderPathTooLong(inputs_.destination_root, inputs_.output_folder_name, display)) {
      const std::optional<NewDestination> answer = view_.AskPathTooLong(name);
      if (!answer) {
        result_.skipped_folders.push_back(
            {std::u16string(source_path), name, "the output path would be too long"});
        continue;
      }
      inputs_.destination_root = answer->folder_path;
      inputs_.output_folder_name = answer->file_name;
      SetJobOutputFolder(inputs_.destination_root + kBackslash + inputs_.output_folder_name +
                         kBackslash);
    }
    SaveFolder(name);
  }
  return StopRequested() ? SourceResult::Cancelled : SourceResult::Completed;
}

void ConversionRun::SetSourceStatus(int row, std::u16string_view status) {
  view_.SetStatus(row, status);
  result_.sources[static_cast<std::size_t>(row)].status = status;
}

void ConversionRun::RunListSources() {
  view_.ShowStatusList(true);
  view_.ClearStatusRows();
  const std::size_t count = inputs_.source_list.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string server = i < inputs_.server_list.size() ? inputs_.server_list[i] : u"";
    view_.AddStatusRow(inputs_.source_list[i], kStatusPending, server);
    result_.sources.push_back({inputs_.source_list[i], server, std::u16string(kStatusPending), {}});
  }
  for (std::size_t i = 0; i < count && !StopRequested(); ++i) {
    const int row = static_cast<int>(i);
    SetSourceStatus(row, kStatusProcessing);
    const std::u16string path = inputs_.source_list[i];
    inputs_.source_path = path;
    inputs_.destination_root = inputs_.list_destination_root;
    inputs_.output_folder_name = ListRunOutputFolderName(path);
    inputs_.server_name = result_.sources[i].server;
    view_.SetCaption(std::u16string(kCaptionGettingFolders) + path);
    std::vector<std::u16string> folders;
    const int scanned = engine_.ScanMailbox(path, inputs_.server_name, folders, true);
    inputs_.folder_list = folders;
    if (StopRequested()) {
      SetSourceStatus(row, kStatusCancelled);
    } else if (!scanned) {
      result_.sources[i].error = engine_.LastErrorText();
      SetSourceStatus(row, kStatusFailed);
    } else {
      const SourceResult saved = SaveSource(path);
      SetSourceStatus(row, saved == SourceResult::Completed ? kStatusCompleted : kStatusCancelled);
    }
  }
}

int ConversionRun::RunConversion() {
  const auto started = std::chrono::steady_clock::now();
  running_.store(1);
  engine_.SetSavingMode(inputs_.saving_mode);
  view_.Repaint();
  engine_.SetItemBar(&view_.Bar(RunBar::Item));
  engine_.SetBodyBar(&view_.Bar(RunBar::Body));

  view_.ShowRunButtons(true);
  view_.Bar(RunBar::Folder).SetPos(0);
  view_.Bar(RunBar::Item).SetPos(0);
  view_.SetCaption(kCaptionInitializing);
  for (RunBar bar : {RunBar::Folder, RunBar::Item, RunBar::Body}) view_.ShowBar(bar, false);

  LNNotesSession session;
  try {
    session.InitThread();
  } catch (const LNException&) {
    // The engine's calls then fail and the sources report it.
  }
  for (RunBar bar : {RunBar::Folder, RunBar::Item, RunBar::Body}) view_.ShowBar(bar, true);

  if (inputs_.source_mode == SourceMode::List) {
    RunListSources();
  } else {
    view_.ShowStatusList(false);
    result_.sources.push_back({inputs_.source_path, inputs_.server_name, {}, {}});
    const SourceResult saved = SaveSource(inputs_.source_path);
    result_.sources.back().status = saved == SourceResult::Completed ? kStatusCompleted : kStatusCancelled;
  }

  try {
    session.TermThread();
  } catch (const LNException&) {
  }
  const bool stopped = StopRequested();
  view_.SetCaption(stopped ? kCaptionAborted : kCaptionComplete);
  for (RunBar bar : {RunBar::Folder, RunBar::Item, RunBar::Body}) view_.ShowBar(bar, false);
  view_.ShowStatusList(false);

  const bool many = inputs_.source_mode == SourceMode::List && inputs_.source_list.size() > 1;
  result_.completion_folder =
      many ? inputs_.destination_root
           : inputs_.destination_root + kBackslash + inputs_.output_folder_name;
  result_.stopped = stopped;
  result_.elapsed = std::chrono::steady_clock::now() - started;
  view_.ShowCompletion(stopped ? kCompletionTitleAborted : kCompletionTitleComplete,
                       result_.completion_folder);

  view_.ShowRunButtons(false);
  view_.Repaint();
  engine_.SetItemBar(nullptr);
  engine_.SetBodyBar(nullptr);
  engine_.SetCurrentPdfJob(nullptr);
  running_.store(0);
  return 1;
}

}  // namespace ostrel
