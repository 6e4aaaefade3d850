/*
 * Converts item kinds and statuses to fixed record words and back through two small tables, and
 * sets an item record's final status. WordOf and ValueOf scan a table in order and return the
 * first match. End derives the status from the reason for a missing PDF and from the damage
 * collected. KeyFolder normalises a folder path by removing one trailing backslash.
 */
#include "render/item_record.h"

#include <utility>

namespace ostrel {

namespace {

// Each kind appears once, so the mapping works in both directions.
constexpr std::pair<ItemKind, std::string_view> kKindWords[] = {{ItemKind::Email, "email"},
                                                                {ItemKind::Calendar, "calendar"},
                                                                {ItemKind::Task, "task"},
                                                                {ItemKind::Journal, "journal"},
                                                                {ItemKind::Contact, "contact"}};

constexpr std::pair<ItemStatus, std::string_view> kStatusWords[] = {
    {ItemStatus::Converted, kStatusConvertedRecord},
    {ItemStatus::NotWhole, kStatusNotWholeRecord},
    {ItemStatus::Failed, kStatusFailedRecord},
    {ItemStatus::NotReached, kStatusNotReachedRecord}};

template <typename Value, std::size_t n>
std::string_view WordOf(const std::pair<Value, std::string_view> (&words)[n], Value value) {
  // A linear scan of a fixed table; a value that is not listed gives an empty word.
  for (const auto& [v, word] : words)
    if (v == value) return word;
  return {};
}

template <typename Value, std::size_t n>
std::optional<Value> ValueOf(const std::pair<Value, std::string_view> (&words)[n], std::string_view word) {
  // Words must match exactly, including case; any other word gives nullopt.
  for (const auto& [v, w] : words)
    if (w == word) return v;
  return std::nullopt;
}

}  // namespace

void ItemRecord::End(std::string why_no_pdf) {
  // A reason always means Failed, even when damage was recorded. Without a reason, End("") with
  // one damage entry gives NotWhole, and with no damage gives Converted.
  status = !why_no_pdf.empty() ? ItemStatus::Failed
           : damage.empty()    ? ItemStatus::Converted
                               : ItemStatus::NotWhole;
  reason = std::move(why_no_pdf);
}

std::string KeyFolder(std::string folder) {
  // Only one trailing backslash is removed: "C:\Mail\" becomes "C:\Mail", and an empty folder
  // stays empty.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string_view KindWord(ItemKind kind) { return WordOf(kKindWords, kind); }
// An unset kind gives the empty word.
std::string_view KindWord(const std::optional<ItemKind>& kind) { return kind ? KindWord(*kind) : ""; }
std::optional<ItemKind> KindOfWord(std::string_view word) { return ValueOf(kKindWords, word); }
std::string_view StatusWord(ItemStatus status) { return WordOf(kStatusWords, status); }
std::optional<ItemStatus> StatusOfWord(std::string_view word) { return ValueOf(kStatusWords, word); }

}  // namespace ostrel
