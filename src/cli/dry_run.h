// --dry-run: what a conversion would take, from the census of its inputs, without converting:
// every source with where its PDFs would go, its folders with their items, the sources that
// cannot be read, and the totals. Text, or one JSON object with --json, on standard output.
#pragma once

#include <ostream>

#include "cli/source_names.h"
#include "conversion/run_census.h"
#include "conversion/run_inputs.h"

namespace ostrel::cli {

void PrintDryRun(const RunCensus& census, const RunInputs& inputs, const SourceNames& names, bool json,
                 std::ostream& out);

}  // namespace ostrel::cli
