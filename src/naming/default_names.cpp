/*
 * Hands out default names from process-wide atomic counters, one per kind plus one shared by the
 * preview.
 */
#include "naming/default_names.h"

#include "naming/default_name_counters.h"

namespace ostrel {

namespace {

std::u16string Numbered(std::u16string_view prefix, unsigned long long n) {
  const std::string digits = std::to_string(n);
  // to_string gives only ASCII digits, so widening each byte to a char16_t is exact.
  return std::u16string(prefix) + std::u16string(digits.begin(), digits.end());
}

}  // namespace

DefaultNameCounters& TheDefaultNameCounters() {
  // A function-local static is initialized once, even when several threads reach it first.
  static DefaultNameCounters counters;
  return counters;
}

std::u16string DefaultItemName(ItemKind kind) {
  switch (kind) {
    // fetch_add returns the value before the increment, so the first e-mail name is "EmailName0"
    // and the next is "EmailName1".
    case ItemKind::Email: return Numbered(u"EmailName", TheDefaultNameCounters().email.fetch_add(1));
    case ItemKind::Calendar: return Numbered(u"CalenderName", TheDefaultNameCounters().calendar.fetch_add(1));
    case ItemKind::Task: return Numbered(u"TaskName", TheDefaultNameCounters().task.fetch_add(1));
    case ItemKind::Contact: return Numbered(u"ContectName", TheDefaultNameCounters().contact.fetch_add(1));
    // load reads without advancing, so every call gives the same number.
    case ItemKind::Journal: return Numbered(u"JournalName", TheDefaultNameCounters().journal.load());
  }
  return {};
}

std::u16string PreviewDefaultItemName(std::optional<ItemKind> kind) {
  std::u16string_view prefix = u"NsfItemName";
  if (kind) {
    switch (*kind) {
      case ItemKind::Email: prefix = u"EmailName"; break;
      case ItemKind::Calendar: prefix = u"CalenderName"; break;
      case ItemKind::Task: prefix = u"TaskName"; break;
      case ItemKind::Contact: prefix = u"ContectName"; break;
      case ItemKind::Journal: prefix = u"JournalName"; break;
    }
  }
  return Numbered(prefix, TheDefaultNameCounters().preview.fetch_add(1));
}

}  // namespace ostrel
