#include "conversion/run_result.h"

#include "conversion/run_texts.h"

namespace ostrel {

void RunResult::ItemSaved(const ItemOutcome& outcome) {
  if (outcome.already_converted) {
    ++items_already_converted;
  } else if (outcome.pdf_produced) {
    ++items_converted;
  } else {
    unsaved_items.push_back({outcome.output_folder, outcome.name, outcome.reason});
  }
}

bool RunResult::AllSaved() const {
  if (stopped || !unsaved_items.empty() || !skipped_folders.empty()) return false;
  for (const SourceStatus& source : sources)
    if (source.status != kStatusCompleted) return false;
  return true;
}

}  // namespace ostrel
