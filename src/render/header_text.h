// The header block texts of e-mails, calendar entries, tasks and journal entries: a first line
// naming the kind, then one line per field that has a value, each label + value + CR LF with no
// blank in between. The PDF hand-off lays the labelled lines out as the header table. Every
// value stands on the line of its label: its line breaks become blanks (ToSingleLine), and the
// SendTo field's lines are those BuildRecipientBlock composed, so no text from the mail begins
// a line, where a label in it would make a header row of its own.
#pragma once

#include <string>
#include <string_view>

#include "render/item_records.h"

namespace ostrel {

// label + value + "\r\n", or empty when the value is empty or exactly "." (e-mail and journal
// lines).
std::u16string HeaderLine(std::u16string_view label, std::u16string_view value);

// label + value + "\r\n", or empty only when the value is empty (calendar, task and contact
// lines, which keep a value of ".").
std::u16string FieldLine(std::u16string_view label, std::u16string_view value);

// "Email Item \r\n", then Subject:, MailDate:, From:, SendTo:, Attachment: (HeaderLine).
std::u16string EmailHeaderText(const EmailFields& fields);

// "Calander Item \n", then Subject:, StartDate:, EndDate:, From:, SendTo:, Location:,
// Attachment: (FieldLine).
std::u16string CalendarHeaderText(const CalendarFields& fields);

// "Task Item \n", then Subject:, StartDate:, DueDate:, From:, SendTo:, Attachment: (FieldLine).
std::u16string TaskHeaderText(const TaskFields& fields);

// "Journal Item \r\n\r\n", then Subject:, MailDate: (the creation time), DiaryDate:, From:,
// SendTo:, Attachment:, Categories: (HeaderLine).
std::u16string JournalHeaderText(const JournalFields& fields);

}  // namespace ostrel
