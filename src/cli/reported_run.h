// A conversion of the command line once its inputs are settled: the census, the report (started
// afresh, or going on from the report of an earlier run), the view on standard error, the run
// itself under Ctrl-C and SIGTERM, the "not reached" records and the summary. Shared by
// --convert and the tasks of a plan (--run-task).
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "cli/source_names.h"
#include "conversion/run_inputs.h"
#include "conversion/run_result.h"
#include "notes/notes_engine.h"
#include "report/report_reader.h"

namespace ostrel::cli {

struct ReportedRunOptions {
  int jobs = 0;  // worker processes; 0: one per core
  Verbosity verbosity = Verbosity::Normal;
  std::string report_path;          // "" for no report
  const Report* resumed = nullptr;  // the report at report_path to go on from, checked; or null
};

// Runs the conversion of inputs (the engine started, a single source open) and prints its
// summary on out. nullopt after a message on err when the report, the journal or the private
// run folder cannot be made (nothing converted).
std::optional<RunResult> RunReported(NotesEngine& engine, RunInputs& inputs, const SourceNames& names,
                                     const ReportedRunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ostrel::cli
