/*
 * Maps each source state to its printed word: Reading and Converting share "Processing...", and
 * Cancelled breaks out to the final return.
 */
#include "cli/run_words.h"

namespace ostrel::cli {

std::string_view SourceStateWord(SourceState state) {
  switch (state) {
    case SourceState::Pending: return "Pending";
    case SourceState::Reading:
    case SourceState::Converting: return "Processing...";
    case SourceState::Completed: return "Process Completed";
    case SourceState::Failed: return "Fail to save";
    case SourceState::Cancelled: break;
  }
  return "Saving cancelled by user";
}

}  // namespace ostrel::cli
