#include "conversion/conversion_run.h"

#include "conversion/run_texts.h"
#include "naming/backslash_path.h"
#include "naming/folder_names.h"
#include "naming/output_folders.h"

namespace ostrel {

ConversionRun::ConversionRun(NotesEngine& engine, RunInputs& inputs, RunView& view,
                             UserDialogs& dialogs, const StopFlag& stop)
    : engine_(engine), inputs_(inputs), view_(view), dialogs_(dialogs), stop_(stop) {}

int ConversionRun::NewPdfJob() {
  job_ = std::make_unique<RunJob>(
      dialogs_, OutputBaseFolder(inputs_.destination_root, inputs_.output_folder_name));
  return 1;
}

void ConversionRun::SetJobOutputFolder(std::u16string folder) {
  if (job_) job_->SetOutputBaseFolder(std::move(folder));
}

void ConversionRun::ItemLog::ItemStarting(const ItemOutcome& planned) {
  // A note that cannot be written costs only the protection against twins after a kill; the
  // item is converted all the same.
  if (journal) journal->Note({planned.pdf_path, planned.attachment_folder});
}

void ConversionRun::ItemLog::ItemSaved(const ItemOutcome& outcome) {
  result.ItemSaved(outcome);
  view.ItemEnded(outcome);
}

int ConversionRun::SaveFolder(const SourceFolder& folder) {
  if (SkippedInListRun(inputs_, folder)) return 1;
  if (!job_) return 0;
  view_.FolderStarted(inputs_.source_path, folder.name);
  saver_.Point(&engine_, job_.get(), &log_);
  saver_.SetSettings(inputs_.pdf_settings);
  saver_.SetSource(inputs_.source_path, inputs_.server_name);
  FolderIssues issues;
  const int saved = saver_.Save(folder, &issues);
  if (!issues.not_saved.empty())
    result_.skipped_folders.push_back({inputs_.source_path, folder.name, std::move(issues.not_saved)});
  for (std::string& reason : issues.incomplete)
    result_.incomplete_folders.push_back({inputs_.source_path, folder.name, std::move(reason)});
  return saved;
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
    const SourceFolder folder = inputs_.folder_list[static_cast<std::size_t>(k - 1)];
    const std::u16string& name = folder.name;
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
    SaveFolder(folder);
  }
  return StopRequested() ? SourceResult::Cancelled : SourceResult::Completed;
}

void ConversionRun::RunListSources() {
  for (std::size_t i = 0; i < frame_.SourceCount() && !StopRequested(); ++i) {
    if (!frame_.ReadListSource(i, engine_)) continue;
    const SourceResult saved = SaveSource(inputs_.source_path);
    frame_.SetSourceStatus(i, saved == SourceResult::Completed ? kStatusCompleted : kStatusCancelled);
  }
}

int ConversionRun::RunConversion() {
  running_ = true;
  engine_.SetSavingMode(inputs_.saving_mode);
  engine_.SetItemBar(&view_.Bar(RunBar::Item));
  engine_.SetBodyBar(&view_.Bar(RunBar::Body));
  frame_.Open();

  LNNotesSession session;
  try {
    session.InitThread();
  } catch (const LNException&) {
    // The engine's calls then fail and the sources report it.
  }
  frame_.ShowBars();
  frame_.ListSources(engine_);
  if (inputs_.source_mode == SourceMode::List) {
    RunListSources();
  } else {
    const SourceResult saved = SaveSource(inputs_.source_path);
    frame_.SetSourceStatus(0, saved == SourceResult::Completed ? kStatusCompleted : kStatusCancelled);
  }
  try {
    session.TermThread();
  } catch (const LNException&) {
  }
  frame_.Close();

  engine_.SetItemBar(nullptr);
  engine_.SetBodyBar(nullptr);
  running_ = false;
  return 1;
}

}  // namespace ostrel
