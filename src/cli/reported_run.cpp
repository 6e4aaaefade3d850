#include "cli/reported_run.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <memory>

#include "cli/command_line_view.h"
#include "cli/progress_view.h"
#include "cli/run_report.h"
#include "cli/run_summary.h"
#include "cli/terminal_view.h"
#include "conversion/job_count.h"
#include "conversion/run_census.h"
#include "conversion/run_driver.h"
#include "platform/os/control_text.h"
#include "platform/os/exit_status.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/stop_signals.h"
#include "platform/os/text.h"
#include "report/item_journal.h"
#include "report/report_writer.h"
#include "report/resume.h"

namespace ostrel::cli {

namespace {

// The items of the kept records in the run's own terms: the source as the run reads it.
ResumeIndex IndexOf(const std::vector<ItemRecord>& kept, const SourceNames& names) {
  ResumeIndex index;
  for (const ItemRecord& r : kept) {
    ItemKey key = r.key;
    key.source = N(names.RunPath(W(r.key.source)));
    index.Add(key, {r.kind.value_or(ItemKind::Email), r.default_name});
  }
  return index;
}

// The run's sources as records name them, with their replica IDs.
std::vector<RunSource> RunSourcesOf(const RunCensus& census, const SourceNames& names) {
  std::vector<RunSource> sources;
  for (const CensusSource& s : census.sources)
    sources.push_back({N(names(s.path)), N(s.server), s.replica_id});
  return sources;
}

// The records of the resumed report, kept and set aside, under the sources of this run: a
// mailbox moved since the report's run resumes as the same source.
void FollowMovedSources(ResumeState& state, const RunCensus& census, const SourceNames& names) {
  std::vector<ItemRecord*> records;
  for (ItemRecord& r : state.kept) records.push_back(&r);
  for (HeldItem& h : state.held) records.push_back(&h.record);
  FollowMovedSources(records, RunSourcesOf(census, names));
}

// The view of the run on standard error for the verbosity.
std::unique_ptr<CommandLineView> ViewFor(Verbosity verbosity, const RunCensus& census, std::ostream& err) {
  // A dumb terminal cannot move back over a line: it gets the lines a log gets.
  const char* term = std::getenv("TERM");
  const bool terminal = ::isatty(2) == 1 && !(term && std::string_view(term) == "dumb");
  switch (verbosity) {
    case Verbosity::Quiet: return std::make_unique<CommandLineView>(err);
    case Verbosity::Verbose: return std::make_unique<TerminalView>(err, terminal);
    case Verbosity::Normal: break;
  }
  struct winsize size {};
  const std::size_t width = terminal && ::ioctl(2, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
  return std::make_unique<ProgressView>(err, census, terminal, width);
}

bool AnySourceFailed(const RunResult& result) {
  return std::any_of(result.sources.begin(), result.sources.end(),
                     [](const SourceStatus& s) { return s.status == SourceState::Failed; });
}

}  // namespace

std::optional<RunResult> RunReported(NotesEngine& engine, RunInputs& inputs, const SourceNames& names,
                                     const ReportedRunOptions& o, std::ostream& out, std::ostream& err) {
  const std::string dest = N(inputs.destination_root);
  const RunCensus census = TakeCensus(engine, inputs);
  RunOptions options;
  options.jobs = o.jobs > 0 ? o.jobs : DefaultJobCount();
  options.worker_program = WorkerProgram();
  std::optional<RunReport> report;
  ResumeIndex resume;
  if (!o.report_path.empty()) {
    const std::string journal_path = JournalPathOf(o.report_path);
    std::vector<ItemRecord> kept;
    std::vector<HeldItem> held;
    std::string error;
    if (o.resumed) {
      const std::optional<Journal> journal = ReadJournal(journal_path, &error);
      std::optional<ItemJournal> noter = journal ? ItemJournal::Open(journal_path, &error) : std::nullopt;
      if (!noter) {
        err << "ostrelconv: " << Printable(error) << "\n";
        return std::nullopt;
      }
      ResumeState state =
          PrepareResume(*o.resumed, *journal, [&](const HeldItem& h) { return noter->NoteHeld(h); });
      FollowMovedSources(state, census, names);
      for (const std::string& problem : state.unremovable)
        err << "ostrelconv: left as it is: " << Printable(problem) << "\n";
      kept = state.kept;
      held = state.held;
      resume = IndexOf(kept, names);
      options.resume = &resume;
    }
    const std::string run_folder =
        inputs.source_mode == SourceMode::Single ? N(inputs.output_folder_name) : "";
    // A resumed report keeps the start of its first run: files made since are the report's.
    const std::int64_t started =
        o.resumed && o.resumed->run.started_ns ? o.resumed->run.started_ns : FileClockNow();
    std::optional<ReportWriter> writer =
        ReportWriter::Start(o.report_path, RunRecord{dest, run_folder, started}, kept, &error);
    // The journal of the run before is done with: the report now holds all it had to keep, the
    // journal the items whose files wait aside.
    if (!writer || !RestartJournal(journal_path, held, &error)) {
      err << "ostrelconv: " << Printable(error) << "\n";
      return std::nullopt;
    }
    options.journal_path = journal_path;
    report.emplace(std::move(*writer), dest, N(inputs.pdf_settings.open_password), names, err, held);
  }

  const std::unique_ptr<CommandLineView> view = ViewFor(o.verbosity, census, err);
  view->SetSourceNames(&names);
  if (report) view->SetItemObserver(&*report);
  StreamDialogs dialogs(err);
  StopFlag stop;
  RunResult result;
  try {
    const StopSignals signals({&stop, &engine.Stop()}, {SIGINT, SIGTERM},
                              "\nostrelconv: stop requested, finishing the current item\n");
    result = ConvertSources(engine, inputs, *view, dialogs, stop, options);
  } catch (const std::runtime_error& e) {  // no private run folder, or no journal
    err << "ostrelconv: " << Printable(e.what()) << "\n";
    if (report) report->SettleHeld();
    return std::nullopt;
  }
  long not_reached = 0;
  if (report) {
    not_reached = report->NameNotReached(census, result);
    // Every item has ended and is in the report; a worker that died may have left one that
    // has not, and its note stays for the next --resume.
    if (!AnySourceFailed(result)) ::unlink(options.journal_path.c_str());
  }
  if (o.json)
    PrintSummaryJson(result, names, not_reached, o.import_damaged, out);
  else
    PrintSummary(result, names, not_reached, out);
  // A damaged item came out incomplete even when its document got a PDF.
  if (!o.json && o.import_damaged)
    out << "Items marked damaged by the DXL import: " << o.import_damaged << "\n";
  return result;
}

int ExitStatusOf(const RunResult& result, std::uint64_t import_damaged) {
  if (result.stopped) return kExitStopped;
  const bool none_read = !result.sources.empty() &&
                         std::all_of(result.sources.begin(), result.sources.end(),
                                     [](const SourceStatus& s) { return s.status == SourceState::Failed; });
  if (none_read) return kExitNoSource;
  return result.AllSaved() && !import_damaged ? kExitOk : kExitNotWhole;
}

}  // namespace ostrel::cli
