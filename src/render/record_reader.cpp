/*
 * Reads each kind's header record from an open document with the item readers. E-mails, calendar
 * entries, tasks and journal entries share ReadCommonFields for subject, sender, recipients and
 * attachments, then add their own date or text items. A contact reads its sender, each item listed
 * in kContactItems, and its attachments.
 */
#include "render/record_reader.h"

#include "render/address_text.h"
#include "render/item_reader.h"

namespace ostrel {
namespace {

// The sender is stored in the common-name form that ToCommonName gives, both in the common fields
// and for contacts.
std::u16string ReadFrom(const LNDocument& document) { return ToCommonName(ReadItemText(document, u"From")); }

// The fields every header record but a contact's has: subject, sender, recipients and the
// attachment list.
template <typename Fields>
Fields ReadCommonFields(const LNDocument& document, TextList* names, TextList* sizes) {
  Fields fields;
  fields.Subject = ReadItemText(document, u"Subject");
  fields.From = ReadFrom(document);
  fields.SendTo = BuildRecipientBlock(document);
  // names and sizes go only to the attachment list reader, passed on as the caller gave them, null
  // included.
  fields.Attachment = ReadAttachmentList(document, names, sizes);
  return fields;
}

}  // namespace

EmailFields ReadEmailFields(const LNDocument& document, TextList* names, TextList* sizes) {
  auto fields = ReadCommonFields<EmailFields>(document, names, sizes);
  fields.MailDate = ReadMailDate(document);
  return fields;
}

CalendarFields ReadCalendarFields(const LNDocument& document, TextList* names, TextList* sizes) {
  auto fields = ReadCommonFields<CalendarFields>(document, names, sizes);
  fields.Location = ReadItemText(document, u"Location");
  fields.StartDate = ReadItemDates(document, u"STARTDATETIME");
  fields.EndDate = ReadItemDates(document, u"EndDateTime");
  return fields;
}

TaskFields ReadTaskFields(const LNDocument& document, TextList* names, TextList* sizes) {
  auto fields = ReadCommonFields<TaskFields>(document, names, sizes);
  fields.StartDate = ReadItemDates(document, u"STARTDATETIME");
  fields.DueDate = ReadItemDates(document, u"DueDate");
  return fields;
}

JournalFields ReadJournalFields(const LNDocument& document, TextList* names, TextList* sizes) {
  auto fields = ReadCommonFields<JournalFields>(document, names, sizes);
  fields.TimeCreated = ReadItemDates(document, u"TimeCreated");
  fields.DiaryDate = ReadItemDates(document, u"DiaryDate");
  fields.Categories = ReadItemText(document, u"Categories");
  return fields;
}

ContactFields ReadContactFields(const LNDocument& document, TextList* names, TextList* sizes) {
  ContactFields fields;
  fields.From = ReadFrom(document);
  // Each entry of kContactItems pairs an item name with the member of ContactFields that receives
  // its text.
  for (const ContactItem& item : kContactItems) fields.*item.field = ReadItemText(document, item.item_name);
  fields.Attachment = ReadAttachmentList(document, names, sizes);
  return fields;
}

}  // namespace ostrel
