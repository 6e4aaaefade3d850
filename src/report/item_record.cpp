/*
 * Maps item kinds to the words records carry and back by scanning one shared table, so both
 * directions always agree, and tells by prefix which statuses count as converted.
 */
#include "report/item_record.h"

namespace ostrel {

namespace {

constexpr std::pair<ItemKind, std::string_view> kKindWords[] = {{ItemKind::Email, "email"},
                                                                {ItemKind::Calendar, "calendar"},
                                                                {ItemKind::Task, "task"},
                                                                {ItemKind::Journal, "journal"},
                                                                {ItemKind::Contact, "contact"}};

}  // namespace

// "converted, not whole" starts with "converted" and so counts; "failed" and "not reached" do not.
bool CountsAsConverted(std::string_view status) { return status.starts_with(kStatusConvertedRecord); }

std::string_view KindWord(ItemKind kind) {
  for (const auto& [k, word] : kKindWords)
    if (k == kind) return word;
  // An empty view for a kind the table lacks.
  return {};
}

std::optional<ItemKind> KindOfWord(std::string_view word) {
  for (const auto& [k, w] : kKindWords)
    if (w == word) return k;
  return std::nullopt;
}

}  // namespace ostrel
