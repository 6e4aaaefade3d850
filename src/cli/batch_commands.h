// The commands of a conversion spread over a batch engine: --plan (with --convert) measures
// the sources and writes the plan, --slurm-script prints the script that runs a plan on Slurm.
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

}  // namespace ostrel::cli
