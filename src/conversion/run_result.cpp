/*
 * Sorts each item's outcome into the result's counts and named lists, and judges whether the whole
 * run saved everything.
 */
#include "conversion/run_result.h"

#include "platform/os/text.h"

namespace ostrel {

void RunResult::ItemSaved(const ItemRecord& outcome) {
  // Checked first, so a resumed run's skipped item is counted once, whatever its status.
  if (outcome.already_converted) {
    ++items_already_converted;
  } else if (CountsAsConverted(outcome.status)) {
    ++items_converted;
    if (!outcome.damage.empty())
      damaged_items.push_back({W(outcome.output_folder), W(outcome.name), outcome.damage});
  } else {
    // The damage is appended to the reason: "reason; d1; d2".
    std::string reason = outcome.reason;
    for (const std::string& d : outcome.damage) reason += "; " + d;
    unsaved_items.push_back({W(outcome.output_folder), W(outcome.name), std::move(reason)});
  }
}

bool RunResult::AllSaved() const {
  if (stopped || !unsaved_items.empty() || !damaged_items.empty() || !skipped_folders.empty() ||
      !incomplete_folders.empty())
    return false;
  // A source left Pending, Failed or Cancelled makes the run not all saved.
  for (const SourceStatus& source : sources)
    if (source.status != SourceState::Completed) return false;
  return true;
}

}  // namespace ostrel
