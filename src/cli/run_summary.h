// The summary that ends a conversion on the command line: the status of every source, whether
// the run was stopped and where its output is, the items converted, already converted (a resumed
// run), converted but not whole and without PDF (each named with the reasons), not reached,
// the folders skipped or not read whole, the documents in no converted folder, and the time
// taken. Text from the mail is shown with its control characters escaped.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "cli/source_names.h"
#include "conversion/run_result.h"

namespace ostrel::cli {

// names gives the sources as the user named them; not_reached counts the items a stopped run
// (or a skipped folder) left, as the report names them.
void PrintSummary(const RunResult& result, const SourceNames& names, long not_reached, std::ostream& out);

// The same summary as one JSON object (--json), with import_damaged, the items the DXL import
// of the sources marked damaged. The output folder is null when the run wrote nothing there.
void PrintSummaryJson(const RunResult& result, const SourceNames& names, long not_reached,
                      std::uint64_t import_damaged, std::ostream& out);

}  // namespace ostrel::cli
