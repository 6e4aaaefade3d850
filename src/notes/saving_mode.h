// How item bodies are saved: the choice of the "Saving Mode Selection" dialog, held by the
// engine for a whole run and read by the body export.
#pragma once

#include <optional>
#include <string_view>

namespace ostrel {

enum class SavingMode : int {
  Text = 12,    // plain text only: fastest, never exports RTF
  RtfLow = 2,   // RTF through the API's own export
  RtfBest = 3,  // RTF through the Notes client's export filter "nxrtf2.dll"
};

// The mode's word on the command line and in files: "text", "rtf", "rtf-best"; and back
// (nullopt for any other word).
std::string_view SavingModeWord(SavingMode mode);
std::optional<SavingMode> SavingModeFromWord(std::string_view word);

}  // namespace ostrel
