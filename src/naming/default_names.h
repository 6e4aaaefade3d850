// Names for items whose document gives no name of its own.
#pragma once

#include <optional>
#include <string>

#include "naming/item_kind.h"

namespace ostrel {

// The default name of an item of the kind: "EmailName", "CalenderName", "TaskName",
// "ContectName" or "JournalName" followed by the kind's counter in decimal. The counters are
// process-wide, start at 0 and are never reset by a run: the e-mail, calendar, task and contact
// counters advance by one with every name they give, the journal counter never advances (every
// unnamed journal entry is "JournalName0"). Thread-safe. An unknown kind gives an empty name.
std::u16string DefaultItemName(ItemKind kind);

// The default name of an item saved from the preview: "EmailName", "CalenderName", "TaskName",
// "ContectName", "JournalName" by kind, "NsfItemName" for an item of no known kind (nullopt),
// followed by the preview's own counter in decimal. That one counter is process-wide, shared by
// every kind, starts at 0 and advances by one with every name it gives. Thread-safe.
std::u16string PreviewDefaultItemName(std::optional<ItemKind> kind);

}  // namespace ostrel
