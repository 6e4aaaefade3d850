// The command line's words for what a run tells: the state of a source, as the summary and
// --verbose show it ("Process Completed : mail.nsf").
#pragma once

#include <string_view>

#include "conversion/run_result.h"

namespace ostrel::cli {

std::string_view SourceStateWord(SourceState state);

}  // namespace ostrel::cli
