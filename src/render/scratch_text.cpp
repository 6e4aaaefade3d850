/*
 * Builds each kind's scratch summary by joining labels and field values. The calendar and task
 * summaries always hold both labels, even for empty dates, while the journal summary is put
 * together from FieldLine calls.
 */
#include "render/scratch_text.h"

#include "render/header_text.h"

namespace ostrel {

std::u16string EmailScratchSummary(std::u16string_view mail_date) {
  return u"Delivery-date:" + std::u16string(mail_date);
}

std::u16string CalendarScratchSummary(const CalendarFields& f) {
  // There is no space after "End Date:" but there is one after "Start Date:", so end "5" and start
  // "3" give "End Date:5\nStart Date: 3".
  return u"End Date:" + f.EndDate + u"\nStart Date: " + f.StartDate;
}

std::u16string TaskScratchSummary(const TaskFields& f) {
  return u"Due Date:" + f.DueDate + u"\nStart Date: " + f.StartDate;
}

std::u16string JournalScratchSummary(const JournalFields& f) {
  return FieldLine(u"TimeCreated:", f.TimeCreated) + FieldLine(u"DiaryDate:", f.DiaryDate) +
         FieldLine(u"Categories:", f.Categories) + FieldLine(u"Attachments:", f.Attachment);
}

}  // namespace ostrel
