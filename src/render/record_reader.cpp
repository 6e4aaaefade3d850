#include "render/record_reader.h"

#include "render/address_text.h"
#include "render/item_reader.h"

namespace ostrel {
namespace {

std::u16string ReadFrom(const LNDocument& document) {
  return ToCommonName(ReadItemText(document, u"From"));
}

}  // namespace

EmailFields ReadEmailFields(const LNDocument& document, TextList* names, TextList* sizes) {
  EmailFields fields;
  fields.Subject = ReadItemText(document, u"Subject");
  fields.From = ReadFrom(document);
  fields.SendTo = BuildRecipientBlock(document);
  fields.MailDate = ReadMailDate(document);
  fields.Attachment = ReadAttachmentList(document, names, sizes);
  return fields;
}

CalendarFields ReadCalendarFields(const LNDocument& document, TextList* names, TextList* sizes) {
  CalendarFields fields;
  fields.Subject = ReadItemText(document, u"Subject");
  fields.From = ReadFrom(document);
  fields.Location = ReadItemText(document, u"Location");
  fields.StartDate = ReadItemDates(document, u"STARTDATETIME");
  fields.EndDate = ReadItemDates(document, u"EndDateTime");
  fields.Attachment = ReadAttachmentList(document, names, sizes);
  fields.SendTo = BuildRecipientBlock(document);
  return fields;
}

TaskFields ReadTaskFields(const LNDocument& document, TextList* names, TextList* sizes) {
  TaskFields fields;
  fields.Subject = ReadItemText(document, u"Subject");
  fields.From = ReadFrom(document);
  fields.StartDate = ReadItemDates(document, u"STARTDATETIME");
  fields.DueDate = ReadItemDates(document, u"DueDate");
  fields.Attachment = ReadAttachmentList(document, names, sizes);
  fields.SendTo = BuildRecipientBlock(document);
  return fields;
}

JournalFields ReadJournalFields(const LNDocument& document, TextList* names, TextList* sizes) {
  JournalFields fields;
  fields.Subject = ReadItemText(document, u"Subject");
  fields.From = ReadFrom(document);
  fields.TimeCreated = ReadItemDates(document, u"TimeCreated");
  fields.DiaryDate = ReadItemDates(document, u"DiaryDate");
  fields.Categories = ReadItemText(document, u"Categories");
  fields.Attachment = ReadAttachmentList(document, names, sizes);
  fields.SendTo = BuildRecipientBlock(document);
  return fields;
}

ContactFields ReadContactFields(const LNDocument& document, TextList* names, TextList* sizes) {
  ContactFields fields;
  fields.From = ReadFrom(document);
  for (const ContactItem& item : kContactItems)
    fields.*item.field = ReadItemText(document, item.item_name);
  fields.Attachment = ReadAttachmentList(document, names, sizes);
  return fields;
}

}  // namespace ostrel
