// What the completion dialog tells beside the design's texts: the facts the command line's
// summary gives, as lines. Sources that failed (with the reason), the items converted, those
// converted but not whole and those without PDF (each named with its reasons), the items not
// reached, the folders skipped or not read whole, and the documents in no converted folder.
// Names from the mail are shown with their control characters escaped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "conversion/run_result.h"

namespace ostrel::ui {

struct CompletionFacts {
  std::vector<std::u16string> lines;
  std::u16string report;  // the run's report file; empty when there is none
};

// named gives a source as the user named it (the export file a mailbox was imported from);
// not_reached counts the items of the run that did not end.
std::vector<std::u16string> RunFactLines(const RunResult& result, long not_reached,
                                         const std::function<std::u16string(const std::u16string&)>& named);

}  // namespace ostrel::ui
