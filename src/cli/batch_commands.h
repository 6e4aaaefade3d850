// The commands of a conversion spread over a batch engine: --plan (with --convert) measures
// the sources and writes the plan, --slurm-script prints the script that runs a plan on Slurm,
// --run-task converts one task of it, --merge gathers the tasks' reports.
#pragma once

#include <ostream>

#include "cli/cli_options.h"
#include "notes/notes_engine.h"

namespace ostrel::cli {

// Writes the plan of o.sources into o.plan and prints its tasks on out. Exit status: 0, 1 when
// a source cannot be read or the plan or the destination cannot be written, 2 for usage errors
// (password files open to others or not readable, a bad destination).
int WritePlan(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err);

// Prints the Slurm batch script of the plan o.plan. Exit status 2 when the plan cannot be read
// or comes from another version, 1 when a source changed since planning.
int PrintSlurmScript(const CliOptions& o, std::ostream& out, std::ostream& err);

// Converts task o.task of the plan o.plan (an ordinary run with its report in the plan's state
// folder; a report there from an earlier start is gone on from) and marks the task ended unless
// it was stopped. Exit status: 0 when every item came out whole, 1 when not or when a source
// changed since planning or the destination cannot be written, 2 when the plan cannot be read,
// comes from another version or has no such task.
int RunPlanTask(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err);

// Merges the task reports of the plan o.plan into the report of the whole run and prints its
// summary. Exit status 0 only when every task ended and every item came out whole; 2 when the
// plan cannot be read.
int MergeTaskReports(const CliOptions& o, std::ostream& out, std::ostream& err);

}  // namespace ostrel::cli
