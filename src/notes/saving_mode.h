// How item bodies are saved: the choice of the "Saving Mode Selection" dialog, held by the
// engine for a whole run and read by the body export.
#pragma once

namespace ostrel {

enum class SavingMode : int {
  Text = 12,    // plain text only: fastest, never exports RTF
  RtfLow = 2,   // RTF through the API's own export
  RtfBest = 3,  // RTF through the Notes client's export filter "nxrtf2.dll"
};

}  // namespace ostrel
