#include "render/header_text.h"

#include "render/address_text.h"

namespace ostrel {

namespace {

std::u16string Line(std::u16string_view label, std::u16string_view value) {
  std::u16string line(label);
  line += value;
  line += u"\r\n";
  return line;
}

}  // namespace

std::u16string HeaderLine(std::u16string_view label, std::u16string_view value) {
  if (value.empty() || value == u".") return {};
  return Line(label, value);
}

std::u16string FieldLine(std::u16string_view label, std::u16string_view value) {
  if (value.empty()) return {};
  return Line(label, value);
}

// The header text functions below put every value but SendTo through ToSingleLine: text from
// the mail never begins a line, where the header table would take a label in it ("x\r\nFrom:
// forged") for a row of its own. SendTo is the recipient block, whose lines
// BuildRecipientBlock composes with every recipient on its line.

std::u16string EmailHeaderText(const EmailFields& f) {
  return u"Email Item \r\n" + HeaderLine(u"Subject:", ToSingleLine(f.Subject)) +
         HeaderLine(u"MailDate:", ToSingleLine(f.MailDate)) + HeaderLine(u"From:", ToSingleLine(f.From)) +
         HeaderLine(u"SendTo:", f.SendTo) + HeaderLine(u"Attachment:", ToSingleLine(f.Attachment));
}

std::u16string CalendarHeaderText(const CalendarFields& f) {
  return u"Calander Item \n" + FieldLine(u"Subject:", ToSingleLine(f.Subject)) +
         FieldLine(u"StartDate:", ToSingleLine(f.StartDate)) +
         FieldLine(u"EndDate:", ToSingleLine(f.EndDate)) + FieldLine(u"From:", ToSingleLine(f.From)) +
         FieldLine(u"SendTo:", f.SendTo) + FieldLine(u"Location:", ToSingleLine(f.Location)) +
         FieldLine(u"Attachment:", ToSingleLine(f.Attachment));
}

std::u16string TaskHeaderText(const TaskFields& f) {
  return u"Task Item \n" + FieldLine(u"Subject:", ToSingleLine(f.Subject)) +
         FieldLine(u"StartDate:", ToSingleLine(f.StartDate)) +
         FieldLine(u"DueDate:", ToSingleLine(f.DueDate)) + FieldLine(u"From:", ToSingleLine(f.From)) +
         FieldLine(u"SendTo:", f.SendTo) + FieldLine(u"Attachment:", ToSingleLine(f.Attachment));
}

std::u16string JournalHeaderText(const JournalFields& f) {
  return u"Journal Item \r\n\r\n" + HeaderLine(u"Subject:", ToSingleLine(f.Subject)) +
         HeaderLine(u"MailDate:", ToSingleLine(f.TimeCreated)) +
         HeaderLine(u"DiaryDate:", ToSingleLine(f.DiaryDate)) + HeaderLine(u"From:", ToSingleLine(f.From)) +
         HeaderLine(u"SendTo:", f.SendTo) + HeaderLine(u"Attachment:", ToSingleLine(f.Attachment)) +
         HeaderLine(u"Categories:", ToSingleLine(f.Categories));
}

}  // namespace ostrel
