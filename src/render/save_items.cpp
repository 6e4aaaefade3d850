/*
 * Builds a RenderedItem for each of the five item kinds from the open document and hands it, with
 * the body the export produced, to SaveRenderedItem. SaveItemOfKind picks the builder by kind.
 * Each builder first reads its kind's field record, takes the name from "Subject", sets
 * has_attachments from that record's Attachment text and builds the header text from the record.
 * The kinds differ only in how the name is shaped, which scratch summary they set and, for
 * contacts, the header form.
 */
#include "render/save_items.h"

#include "pdf/job/header_document.h"
#include "render/address_text.h"
#include "render/contact_text.h"
#include "render/header_text.h"
#include "render/item_pipeline.h"
#include "render/item_reader.h"
#include "render/record_reader.h"
#include "render/scratch_text.h"

namespace ostrel {

void SaveEmailItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                   SaveTarget& target) {
  const EmailFields fields = ReadEmailFields(document);
  RenderedItem item;
  item.kind = ItemKind::Email;
  // Only the e-mail name is made single-line; the other kinds keep "Subject" as read, line breaks
  // included.
  item.name = ToSingleLine(ReadItemText(document, u"Subject"));
  // The summary uses the mail date read on its own, not a field of the record, so a mail date "D"
  // gives "Delivery-date:D".
  item.scratch_summary = EmailScratchSummary(ReadMailDate(document));
  // The item counts as having attachments whenever the record's Attachment text is not empty.
  item.has_attachments = !fields.Attachment.empty();
  item.header_text = EmailHeaderText(fields);
  SaveRenderedItem(engine, document, body, std::move(item), target);
}

void SaveCalendarItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                      SaveTarget& target) {
  const CalendarFields fields = ReadCalendarFields(document);
  RenderedItem item;
  item.kind = ItemKind::Calendar;
  item.name = ReadItemText(document, u"Subject");
  item.scratch_summary = CalendarScratchSummary(fields);
  item.has_attachments = !fields.Attachment.empty();
  item.header_text = CalendarHeaderText(fields);
  SaveRenderedItem(engine, document, body, std::move(item), target);
}

void SaveTaskItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                  SaveTarget& target) {
  const TaskFields fields = ReadTaskFields(document);
  RenderedItem item;
  item.kind = ItemKind::Task;
  item.name = ReadItemText(document, u"Subject");
  item.scratch_summary = TaskScratchSummary(fields);
  item.has_attachments = !fields.Attachment.empty();
  item.header_text = TaskHeaderText(fields);
  SaveRenderedItem(engine, document, body, std::move(item), target);
}

void SaveJournalItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                     SaveTarget& target) {
  const JournalFields fields = ReadJournalFields(document);
  RenderedItem item;
  item.kind = ItemKind::Journal;
  item.name = ReadItemText(document, u"Subject");
  item.scratch_summary = JournalScratchSummary(fields);
  item.has_attachments = !fields.Attachment.empty();
  item.header_text = JournalHeaderText(fields);
  SaveRenderedItem(engine, document, body, std::move(item), target);
}

void SaveContactItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                     SaveTarget& target) {
  const ContactFields fields = ReadContactFields(document);
  RenderedItem item;
  item.kind = ItemKind::Contact;
  // A contact sets no scratch_summary, so it stays nullopt and the contact has no scratch summary.
  item.name = ReadItemText(document, u"Subject");
  // FullNameInput is read only when Subject is empty; when both are empty, the name stays empty.
  if (item.name.empty()) item.name = ReadItemText(document, u"FullNameInput");
  item.has_attachments = !fields.Attachment.empty();
  // Besides the record, the contact text also takes the document's "Form" item.
  item.header_text = ContactText(fields, ReadItemText(document, u"Form"));
  // The contact text is handed over as the complete header, not as a list of fields.
  item.header_mode = kHeaderModeComplete;
  SaveRenderedItem(engine, document, body, std::move(item), target);
}

bool SaveItemOfKind(ItemKind kind, NotesEngine& engine, const LNDocument& document,
                    const ItemBody& body, SaveTarget& target) {
  // Each known kind saves and returns true; a value outside these five falls out of the switch.
  switch (kind) {
    case ItemKind::Email: SaveEmailItem(engine, document, body, target); return true;
    case ItemKind::Calendar: SaveCalendarItem(engine, document, body, target); return true;
    case ItemKind::Contact: SaveContactItem(engine, document, body, target); return true;
    case ItemKind::Task: SaveTaskItem(engine, document, body, target); return true;
    case ItemKind::Journal: SaveJournalItem(engine, document, body, target); return true;
  }
  // Reached only for a code that is none of the five kinds; nothing is read or saved.
  return false;
}

}  // namespace ostrel
