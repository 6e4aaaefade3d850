// The summary that ends a conversion on the command line: the status of every source, the
// completion dialog's title and folder, the items converted, those converted but not whole and
// those without PDF (each named with the reasons), the folders skipped or not read whole, the
// documents in no converted folder, and the time taken. Text from the mail is shown with its
// control characters escaped.
#pragma once

#include <ostream>
#include <string_view>

#include "conversion/run_result.h"

namespace ostrel::cli {

// completion_title and completion_folder (disk form) are those the completion dialog showed.
void PrintSummary(const RunResult& result, std::u16string_view completion_title,
                  std::u16string_view completion_folder, std::ostream& out);

}  // namespace ostrel::cli
