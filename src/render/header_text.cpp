#include "render/header_text.h"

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

std::u16string EmailHeaderText(const EmailFields& f) {
  return u"Email Item \r\n" + HeaderLine(u"Subject:", f.Subject) +
         HeaderLine(u"MailDate:", f.MailDate) + HeaderLine(u"From:", f.From) +
         HeaderLine(u"SendTo:", f.SendTo) + HeaderLine(u"Attachment:", f.Attachment);
}

std::u16string CalendarHeaderText(const CalendarFields& f) {
  return u"Calander Item \n" + FieldLine(u"Subject:", f.Subject) +
         FieldLine(u"StartDate:", f.StartDate) + FieldLine(u"EndDate:", f.EndDate) +
         FieldLine(u"From:", f.From) + FieldLine(u"SendTo:", f.SendTo) +
         FieldLine(u"Location:", f.Location) + FieldLine(u"Attachment:", f.Attachment);
}

std::u16string TaskHeaderText(const TaskFields& f) {
  return u"Task Item \n" + FieldLine(u"Subject:", f.Subject) +
         FieldLine(u"StartDate:", f.StartDate) + FieldLine(u"DueDate:", f.DueDate) +
         FieldLine(u"From:", f.From) + FieldLine(u"SendTo:", f.SendTo) +
         FieldLine(u"Attachment:", f.Attachment);
}

std::u16string JournalHeaderText(const JournalFields& f) {
  return u"Journal Item \r\n\r\n" + HeaderLine(u"Subject:", f.Subject) +
         HeaderLine(u"MailDate:", f.TimeCreated) + HeaderLine(u"DiaryDate:", f.DiaryDate) +
         HeaderLine(u"From:", f.From) + HeaderLine(u"SendTo:", f.SendTo) +
         HeaderLine(u"Attachment:", f.Attachment) + HeaderLine(u"Categories:", f.Categories);
}

}  // namespace ostrel
