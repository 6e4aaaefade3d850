/*
 * Turns the conversion run's events into calls on a RunView. RunStarted records whether this is a
 * list run and keeps the source paths, resets the bars and, for a list run, fills the status list.
 * Later source events update that list only in a list run. Folder events move the folder bar and
 * caption, item events feed the report set through SetReport, and RunEnded builds the completion
 * facts and shows the dialog. Source paths in captions, status rows and facts go through Named,
 * which swaps each path for its user-facing name.
 */
#include "ui/pages/run_wording.h"

#include "naming/folder_names.h"
#include "platform/os/text.h"
#include "ui/pages/run_texts.h"

namespace ostrel::ui {

PageRunWording::PageRunWording(RunView& view, std::vector<std::pair<std::u16string, std::u16string>> names)
    : view_(view), names_(std::move(names)) {}

std::u16string PageRunWording::Named(std::u16string_view text) const {
  std::u16string named(text);
  for (const auto& [path, name] : names_) {
    // An empty path would match at every position, so it is skipped.
    if (path.empty()) continue;
    // The search resumes after the inserted name, so a name that contains its own path is not
    // replaced again.
    for (std::size_t at = named.find(path); at != std::u16string::npos;
         at = named.find(path, at + name.size()))
      named.replace(at, path.size(), name);
  }
  return named;
}

void PageRunWording::ShowBars(bool shown) {
  for (RunBar bar : {RunBar::Folder, RunBar::Item, RunBar::Body}) view_.ShowBar(bar, shown);
}

void PageRunWording::RunStarted(const RunStart& start) {
  list_run_ = start.list_run;
  paths_.clear();
  for (const SourceStatus& source : start.sources) paths_.push_back(source.path);
  view_.Repaint();
  view_.ShowRunButtons(true);
  view_.Bar(RunBar::Folder).SetPos(0);
  view_.Bar(RunBar::Item).SetPos(0);
  view_.SetCaption(kCaptionInitializing);
  ShowBars(false);
  ShowBars(true);
  view_.ShowStatusList(list_run_);
  // A run that is not a list run stops here: no status rows are made, and SetStatus later does
  // nothing.
  if (!list_run_) return;
  view_.ClearStatusRows();
  for (const SourceStatus& source : start.sources)
    view_.AddStatusRow(Named(source.path), StatusText(source.status), source.server);
}

void PageRunWording::SetStatus(std::size_t index, SourceState state) {
  // The index is the row number, matching the order the rows were added in RunStarted.
  if (list_run_) view_.SetStatus(static_cast<int>(index), StatusText(state));
}

void PageRunWording::SourceStarted(std::size_t index) {
  SetStatus(index, SourceState::Reading);
  // An index beyond the sources recorded at RunStarted sets no caption.
  if (index < paths_.size()) view_.SetCaption(Named(std::u16string(kCaptionGettingFolders) + paths_[index]));
}

void PageRunWording::SourceConverting(std::size_t) {
  view_.SetStepNumber(3);
  view_.SetCaption(kCaptionInitializingSource);
}

void PageRunWording::SourceEnded(std::size_t index, const SourceStatus& status) {
  SetStatus(index, status.status);
}

void PageRunWording::SetReport(WizardReport* report, const RunCensus* census) {
  report_ = report;
  census_ = census;
  // The report names sources through Named as well. The lambda holds this, so this wording object
  // must outlive the report's use of it.
  if (report_) report_->SetSourceNames([this](const std::u16string& path) { return Named(path); });
}

void PageRunWording::FolderStarted(const FolderStart& folder) {
  // A run with worker processes converts several folders at once: it shows the folder whose
  // items the item bar counts (FolderInView).
  if (folder.in_view) ShowFolder(folder);
}

void PageRunWording::ShowFolder(const FolderStart& folder) {
  ProgressTarget& bar = view_.Bar(RunBar::Folder);
  // A count of zero or less is treated as 1 so the division is safe from zero. Folder 3 of 12
  // gives position 25 and "Saving Folder 3 of 12 ...".
  const long n = folder.count > 0 ? folder.count : 1;
  bar.SetPos(static_cast<int>((100 * folder.number) / n));
  bar.SetText(FolderBarText(folder.number, n));
  view_.SetCaption(Named(std::u16string(kCaptionSavingFolder) + DisplayFolderName(folder.folder) + u"..."));
  view_.ShowCaption(true);
}

void PageRunWording::ItemEnded(const ItemRecord& outcome) {
  if (report_) report_->ItemEnded(outcome);
}

void PageRunWording::RunEnded(const RunResult& result) {
  view_.SetCaption(result.stopped ? kCaptionAborted : kCaptionComplete);
  ShowBars(false);
  view_.ShowStatusList(false);
  CompletionFacts facts;
  // Items not reached are counted only when both a report and a census were set. Otherwise the
  // count is 0 and the facts leave that line out.
  const long not_reached = report_ && census_ ? report_->NameNotReached(*census_, result) : 0;
  facts.lines = RunFactLines(result, not_reached, [this](const std::u16string& path) { return Named(path); });
  // Without a report, facts.report stays empty, meaning there is no report to open.
  if (report_) facts.report = Utf8ToUtf16(report_->Path());
  view_.ShowCompletion(result.stopped ? kCompletionTitleAborted : kCompletionTitleComplete,
                       result.completion_folder, facts);
  view_.ShowRunButtons(false);
  view_.Repaint();
}

std::u16string_view StatusText(SourceState state) {
  switch (state) {
    case SourceState::Pending: return kStatusPending;
    case SourceState::Reading:
    case SourceState::Converting: return kStatusProcessing;
    case SourceState::Completed: return kStatusCompleted;
    case SourceState::Failed: return kStatusFailed;
    case SourceState::Cancelled: break;
  }
  // Cancelled, and any value outside the listed cases, falls through to the cancelled text.
  return kStatusCancelled;
}

}  // namespace ostrel::ui
