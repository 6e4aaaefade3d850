/*
 * Maps each saving mode to its command-line word and back through one shared table, so both
 * directions always agree.
 */
#include "notes/saving_mode.h"

namespace ostrel {

namespace {

struct ModeWord {
  SavingMode mode;
  std::string_view word;
};
constexpr ModeWord kModeWords[] = {
    {SavingMode::Text, "text"}, {SavingMode::RtfLow, "rtf"}, {SavingMode::RtfBest, "rtf-best"}};

}  // namespace

std::string_view SavingModeWord(SavingMode mode) {
  for (const ModeWord& m : kModeWords)
    if (m.mode == mode) return m.word;
  // A mode outside the table, such as a cast integer, gets the first entry's word, "text".
  return kModeWords[0].word;
}

std::optional<SavingMode> SavingModeFromWord(std::string_view word) {
  for (const ModeWord& m : kModeWords)
    if (m.word == word) return m.mode;
  return std::nullopt;
}

}  // namespace ostrel
