// The one-line summaries written to the scratch file "aasseedd1.eml" at the start of an item's
// save. Nothing reads the file back; the write only tests that the temporary folder works.
#pragma once

#include <string>
#include <string_view>

#include "render/item_records.h"

namespace ostrel {

// "Delivery-date:" + the sending date.
std::u16string EmailScratchSummary(std::u16string_view mail_date);

// "End Date:" + EndDate + "\nStart Date: " + StartDate.
std::u16string CalendarScratchSummary(const CalendarFields& fields);

// "Due Date:" + DueDate + "\nStart Date: " + StartDate.
std::u16string TaskScratchSummary(const TaskFields& fields);

// "TimeCreated:", "DiaryDate:", "Categories:", "Attachments:" lines (label + value + CR LF) for
// each of TimeCreated, DiaryDate, Categories and Attachment that is not empty.
std::u16string JournalScratchSummary(const JournalFields& fields);

}  // namespace ostrel
