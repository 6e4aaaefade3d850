#include "naming/default_names.h"

#include <atomic>

namespace ostrel {

namespace {

std::atomic<unsigned long long> email_counter{0};
std::atomic<unsigned long long> calendar_counter{0};
std::atomic<unsigned long long> task_counter{0};
std::atomic<unsigned long long> contact_counter{0};
std::atomic<unsigned long long> journal_counter{0};
std::atomic<unsigned long long> preview_counter{0};

std::u16string Numbered(std::u16string_view prefix, unsigned long long n) {
  const std::string digits = std::to_string(n);
  return std::u16string(prefix) + std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string DefaultItemName(ItemKind kind) {
  switch (kind) {
    case ItemKind::Email:
      return Numbered(u"EmailName", email_counter.fetch_add(1));
    case ItemKind::Calendar:
      return Numbered(u"CalenderName", calendar_counter.fetch_add(1));
    case ItemKind::Task:
      return Numbered(u"TaskName", task_counter.fetch_add(1));
    case ItemKind::Contact:
      return Numbered(u"ContectName", contact_counter.fetch_add(1));
    case ItemKind::Journal:
      return Numbered(u"JournalName", journal_counter.load());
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
  return Numbered(prefix, preview_counter.fetch_add(1));
}

void ResetDefaultNameCountersForTest() {
  for (auto* counter : {&email_counter, &calendar_counter, &task_counter, &contact_counter,
                        &journal_counter, &preview_counter}) {
    counter->store(0);
  }
}

}  // namespace ostrel
