// A conversion of the command line once its inputs are settled: the census, the report (started
// afresh, or going on from the report of an earlier run), the view on standard error, the run
// itself under Ctrl-C and SIGTERM, the "not reached" records and the summary. Shared by
// --convert and the tasks of a plan (--run-task).
#pragma once

#include <cstdint>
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
  std::string report_path;           // "" for no report
  const Report* resumed = nullptr;   // the report at report_path to go on from, checked; or null
  bool json = false;                 // the summary as JSON
  std::uint64_t import_damaged = 0;  // items the DXL import of the sources marked damaged
};

// Runs the conversion of inputs (the engine started, a single source open) and prints its
// summary on out. nullopt after a message on err when the report, the journal or the private
// run folder cannot be made (nothing converted).
std::optional<RunResult> RunReported(NotesEngine& engine, RunInputs& inputs, const SourceNames& names,
                                     const ReportedRunOptions& options, std::ostream& out, std::ostream& err);

// The exit status of an ended run: stopped, no source read, something not whole, or all whole
// (import_damaged items marked damaged by a DXL import count as not whole).
int ExitStatusOf(const RunResult& result, std::uint64_t import_damaged);

}  // namespace ostrel::cli
