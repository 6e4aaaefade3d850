// The header records of the five item kinds, read from one open document. The optional lists
// receive each attachment's name and size text (the preview passes them; saves do not).
#pragma once

#include <string>
#include <vector>

#include "platform/notesapi/lncppapi.h"
#include "render/contact_fields.h"
#include "render/item_records.h"

namespace ostrel {

using TextList = std::vector<std::u16string>;

EmailFields ReadEmailFields(const LNDocument& document, TextList* names = nullptr, TextList* sizes = nullptr);
CalendarFields ReadCalendarFields(const LNDocument& document, TextList* names = nullptr,
                                  TextList* sizes = nullptr);
TaskFields ReadTaskFields(const LNDocument& document, TextList* names = nullptr, TextList* sizes = nullptr);
JournalFields ReadJournalFields(const LNDocument& document, TextList* names = nullptr,
                                TextList* sizes = nullptr);
ContactFields ReadContactFields(const LNDocument& document, TextList* names = nullptr,
                                TextList* sizes = nullptr);

}  // namespace ostrel
