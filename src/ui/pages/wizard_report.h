// The report of a wizard run, as `--report` writes it on the command line: one CSV record per
// item as it ends (paths, size, pages, SHA-256, status and what did not come out whole), and
// after the run a "not reached" record for each item of the run's census that did not end. It
// is kept in the user's state folder (${XDG_STATE_HOME:-~/.local/state}/ostrel/reports), one
// file per run named after its start, so that it never mixes with the PDFs; the completion
// dialog opens it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "conversion/run_census.h"
#include "conversion/run_result.h"
#include "report/ended_items.h"
#include "report/report_writer.h"

namespace ostrel::ui {

class WizardReport {
 public:
  // The source as the user named it, for the path the run reads.
  using SourceName = std::function<std::u16string(const std::u16string& run_path)>;

  // Starts the report of a run into destination (absolute; output_folder for a single-source
  // run, else empty) whose PDFs open with password (empty: none). When the report cannot be
  // written, Path() is empty and Error() says why; the items are still counted.
  WizardReport(const std::string& destination, const std::string& output_folder, std::string password);

  void SetSourceNames(SourceName names) { names_ = std::move(names); }
  // An item has ended (from the run's thread).
  void ItemEnded(const ItemRecord& outcome);
  // After the run: records the items of census that did not end, and returns how many
  // (counted also when the report could not be written).
  long NameNotReached(const RunCensus& census, const RunResult& result);

  // The report file; empty when it could not be started.
  std::string Path() const { return writer_ ? writer_->Path() : std::string(); }
  // Why the report could not be started, or why a record could not be written; empty while
  // all were.
  std::string Error() const { return writer_ ? writer_->Error() : error_; }

 private:
  std::string NameOf(const std::string& run_path) const;
  void Append(const ItemRecord& record);

  std::optional<ReportWriter> writer_;
  std::string error_;
  std::string destination_;
  std::string password_;
  SourceName names_;
  EndedItems ended_;
};

// The folder of the wizard's reports (created when missing): $XDG_STATE_HOME/ostrel/reports,
// else ~/.local/state/ostrel/reports.
std::string WizardReportFolder();

}  // namespace ostrel::ui
