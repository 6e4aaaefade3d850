// The terminal's account of DXL imports (see conversion/imported_sources.h): each export file
// as it is started and each source imported (both left out when quiet), each item stored marked
// damaged and each source refused, on the error stream, with the control characters of export
// text escaped.
#pragma once

#include <ostream>

#include "conversion/imported_sources.h"

namespace ostrel::cli {

ImportReport TerminalImportReport(std::ostream& err, bool quiet);

}  // namespace ostrel::cli
