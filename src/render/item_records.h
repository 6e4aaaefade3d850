// The header records of e-mails, calendar entries, tasks and journal entries: wide texts, in
// the order the header builders use them. An item absent from the document is an empty text.
// Plain values, copied freely.
#pragma once

#include <string>

namespace ostrel {

struct EmailFields {
  std::u16string Subject{};
  std::u16string From{};
  std::u16string SendTo{};
  std::u16string MailDate{};
  std::u16string Attachment{};
};

struct CalendarFields {
  std::u16string Subject{};
  std::u16string From{};
  std::u16string SendTo{};
  std::u16string Location{};
  std::u16string StartDate{};
  std::u16string EndDate{};
  std::u16string Attachment{};
};

struct TaskFields {
  std::u16string Subject{};
  std::u16string From{};
  std::u16string SendTo{};
  std::u16string StartDate{};
  std::u16string DueDate{};
  std::u16string Attachment{};
};

struct JournalFields {
  std::u16string Subject{};
  std::u16string From{};
  std::u16string SendTo{};
  std::u16string TimeCreated{};
  std::u16string DiaryDate{};
  std::u16string Attachment{};
  std::u16string Categories{};
};

}  // namespace ostrel
