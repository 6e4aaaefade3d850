/*
 * Drives one conversion run. RunConversion points the engine's progress bars at the events, opens
 * the run frame, converts each list source the frame can read (or the single source), then closes
 * the frame and clears the bars. SaveSource makes a fresh PDF job per source, announces each
 * folder, and when a folder's output path would be too long lets the user choose a new
 * destination, skipping the folder if declined. SaveFolder hands each folder to the shared
 * FolderSaver, and EndFolder records folders that were skipped or not whole.
 */
#include "conversion/conversion_run.h"

#include "naming/backslash_path.h"
#include "naming/folder_names.h"
#include "naming/output_folders.h"

namespace ostrel {

ConversionRun::ConversionRun(NotesEngine& engine, RunInputs& inputs, RunEvents& events, UserDialogs& dialogs,
                             const StopFlag& stop)
    : engine_(engine), inputs_(inputs), events_(events), dialogs_(dialogs), stop_(stop) {}

int ConversionRun::NewPdfJob() {
  job_ = std::make_unique<RunJob>(dialogs_,
                                  OutputBaseFolder(inputs_.destination_root, inputs_.output_folder_name));
  return 1;
}

void ConversionRun::SetJobOutputFolder(std::u16string folder) {
  if (job_) job_->SetOutputBaseFolder(std::move(folder));
}

void ConversionRun::ItemLog::ItemStarting(const ItemRecord& planned) {
  // A note that cannot be written costs only the protection against twins after a kill; the
  // item is converted all the same.
  if (journal) journal->Note({planned.pdf, planned.attachment_folder});
}

void ConversionRun::ItemLog::ItemSaved(const ItemRecord& outcome) {
  result.ItemSaved(outcome);
  events.ItemEnded(outcome);
}

// A not_saved reason adds one skipped entry; each incomplete reason adds its own entry, so one
// folder can be listed several times.
void ConversionRun::EndFolder(const SourceFolder& folder, FolderIssues issues) {
  if (!issues.not_saved.empty())
    result_.skipped_folders.push_back({inputs_.source_path, folder.name, issues.not_saved});
  for (const std::string& reason : issues.incomplete)
    result_.incomplete_folders.push_back({inputs_.source_path, folder.name, reason});
  events_.FolderEnded(
      {inputs_.source_path, folder.name, std::move(issues.not_saved), std::move(issues.incomplete)});
}

int ConversionRun::SaveFolder(const SourceFolder& folder) {
  // A folder the list run skips counts as done (1); with no job nothing is saved (0).
  if (SkippedInListRun(inputs_, folder)) return 1;
  if (!job_) return 0;
  // job_ is replaced for each source, so the saver's job pointer is refreshed on every call.
  saver_.Point(&engine_, job_.get(), &log_);
  saver_.SetSettings(inputs_.pdf_settings);
  saver_.SetSource(inputs_.source_path, inputs_.server_name);
  FolderIssues issues;
  const int saved = saver_.Save(folder, &issues);
  EndFolder(folder, std::move(issues));
  return saved;
}

SourceResult ConversionRun::SaveSource(std::size_t i) {
  frame_.SourceConverting(i);
  NewPdfJob();
  if (StopRequested()) return SourceResult::Cancelled;
  const long n = static_cast<long>(inputs_.folder_list.size());
  // k counts from 1 so that FolderStarted can report "folder k of n".
  for (long k = 1; k <= n && !StopRequested(); ++k) {
    const SourceFolder folder = inputs_.folder_list[static_cast<std::size_t>(k - 1)];
    const std::u16string& name = folder.name;
    events_.FolderStarted({inputs_.source_path, name, k, n, !SkippedInListRun(inputs_, folder)});
    if (FolderPathTooLong(inputs_.destination_root, inputs_.output_folder_name, DisplayFolderName(name))) {
      const std::optional<NewDestination> answer = events_.AskPathTooLong(name);
      if (!answer) {
        EndFolder(folder, {"the output path would be too long", {}});
        continue;
      }
      // The new destination rewrites the inputs, so every later folder and source uses it too.
      inputs_.destination_root = answer->folder_path;
      inputs_.output_folder_name = answer->file_name;
      SetJobOutputFolder(inputs_.destination_root + kBackslash + inputs_.output_folder_name + kBackslash);
    }
    SaveFolder(folder);
  }
  return StopRequested() ? SourceResult::Cancelled : SourceResult::Completed;
}

namespace {

SourceState StateOf(SourceResult saved) {
  return saved == SourceResult::Completed ? SourceState::Completed : SourceState::Cancelled;
}

}  // namespace

void ConversionRun::RunListSources() {
  for (std::size_t i = 0; i < frame_.SourceCount() && !StopRequested(); ++i) {
    // A source that ReadListSource rejects gets no EndSource from this loop.
    if (!frame_.ReadListSource(i, engine_)) continue;
    frame_.EndSource(i, StateOf(SaveSource(i)));
  }
}

int ConversionRun::RunConversion() {
  running_ = true;
  engine_.SetSavingMode(inputs_.saving_mode);
  engine_.SetItemBar(events_.ItemsProgress());
  engine_.SetBodyBar(events_.BodyProgress());

  LNNotesSession session;
  try {
    session.InitThread();
  } catch (const LNException&) {
    // The engine's calls then fail and the sources report it.
  }
  frame_.Open(engine_);
  if (inputs_.source_mode == SourceMode::List) {
    RunListSources();
  } else {
    frame_.EndSource(0, StateOf(SaveSource(0)));
  }
  try {
    session.TermThread();
  } catch (const LNException&) {
  }
  frame_.Close();

  // Cleared so that the engine holds no pointer to the events' progress targets once the run ends.
  engine_.SetItemBar(nullptr);
  engine_.SetBodyBar(nullptr);
  running_ = false;
  return 1;
}

}  // namespace ostrel
