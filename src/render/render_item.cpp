/*
 * Turns an open document into a RenderedItem for its kind. RenderItem reads the kind's header
 * record. For the four record kinds it passes that record through FromRecord with the kind's name,
 * scratch summary, header text, report date and ISO date. A contact is filled separately, with its
 * complete contact text as the header. ItemOwnName gives the name each kind is saved under.
 */
#include "render/render_item.h"

#include "render/address_text.h"
#include "render/contact_text.h"
#include "render/header_text.h"
#include "render/item_metadata.h"
#include "render/item_reader.h"
#include "render/record_reader.h"
#include "render/scratch_text.h"

namespace ostrel {

namespace {

// The parts every kind but a contact fills the same way from its record; date is the item's
// date as its header shows it (for the run's report), iso_date the same date for its PDF's
// document information.
template <typename Fields>
RenderedItem FromRecord(ItemKind kind, const Fields& fields, std::u16string name,
                        std::u16string scratch_summary, std::u16string header_text, std::u16string date,
                        std::string iso_date) {
  RenderedItem item;
  item.kind = kind;
  item.name = std::move(name);
  item.scratch_summary = std::move(scratch_summary);
  // has_attachments follows the attachment list text: any text in it means the item has
  // attachments.
  item.has_attachments = !fields.Attachment.empty();
  item.header_text = std::move(header_text);
  item.metadata = ItemMetadata(kind, fields.Subject, fields.From, std::move(iso_date));
  item.sender = fields.From;
  item.date = std::move(date);
  return item;
}

// The first of the date items the document has.
std::string FirstIsoDate(const LNDocument& document, std::u16string_view first, std::u16string_view second) {
  // When the first item yields an empty ISO date, the second is read, so a task without
  // STARTDATETIME takes its DueDate.
  std::string date = IsoDateOf(ReadFirstDate(document, first));
  return date.empty() ? IsoDateOf(ReadFirstDate(document, second)) : date;
}

// The contact's own name: "FullNameInput", else its first and last names.
std::u16string ContactName(const ContactFields& fields) {
  if (!fields.FullNameInput.empty()) return fields.FullNameInput;
  // The names join with one space only when both are present: "Ann" and "Lee" give "Ann Lee", and
  // an empty first name gives "Lee".
  std::u16string name = fields.FirstName;
  if (!name.empty() && !fields.LastName.empty()) name += u' ';
  return name + fields.LastName;
}

}  // namespace

std::optional<RenderedItem> RenderItem(ItemKind kind, const LNDocument& document) {
  switch (kind) {
    case ItemKind::Email: {
      const EmailFields fields = ReadEmailFields(document);
      // The e-mail's report date is its MailDate field, while the PDF's document information uses
      // the sent date.
      return FromRecord(kind, fields, ItemOwnName(kind, document),
                        EmailScratchSummary(ReadMailDate(document)), EmailHeaderText(fields), fields.MailDate,
                        IsoDateOf(ReadSentDate(document)));
    }
    case ItemKind::Calendar: {
      const CalendarFields fields = ReadCalendarFields(document);
      return FromRecord(kind, fields, ItemOwnName(kind, document), CalendarScratchSummary(fields),
                        CalendarHeaderText(fields), fields.StartDate,
                        IsoDateOf(ReadFirstDate(document, u"STARTDATETIME")));
    }
    case ItemKind::Task: {
      const TaskFields fields = ReadTaskFields(document);
      return FromRecord(kind, fields, ItemOwnName(kind, document), TaskScratchSummary(fields),
                        TaskHeaderText(fields), fields.StartDate,
                        FirstIsoDate(document, u"STARTDATETIME", u"DueDate"));
    }
    case ItemKind::Journal: {
      const JournalFields fields = ReadJournalFields(document);
      return FromRecord(kind, fields, ItemOwnName(kind, document), JournalScratchSummary(fields),
                        JournalHeaderText(fields), fields.DiaryDate,
                        FirstIsoDate(document, u"DiaryDate", u"TimeCreated"));
    }
    case ItemKind::Contact: {
      const ContactFields fields = ReadContactFields(document);
      // A contact gets no sender or report date; its metadata takes the item's name and the
      // contact's own name, with no date.
      RenderedItem item;
      item.kind = kind;
      item.name = ItemOwnName(kind, document);
      item.has_attachments = !fields.Attachment.empty();
      item.header_text = ContactText(fields, ReadItemText(document, u"Form"));
      item.header_form = HeaderForm::Complete;
      item.metadata = ItemMetadata(kind, item.name, ContactName(fields), {});
      return item;
    }
  }
  // Reached only for a kind value outside the five cases listed.
  return std::nullopt;
}

std::u16string ItemOwnName(ItemKind kind, const LNDocument& document) {
  switch (kind) {
    // An e-mail's subject is made one line by ToSingleLine; the other kinds keep Subject as read.
    case ItemKind::Email: return ToSingleLine(ReadItemText(document, u"Subject"));
    case ItemKind::Contact: {
      // A contact without a Subject falls back to its FullNameInput item.
      std::u16string name = ReadItemText(document, u"Subject");
      return name.empty() ? ReadItemText(document, u"FullNameInput") : name;
    }
    case ItemKind::Calendar:
    case ItemKind::Task:
    case ItemKind::Journal: break;
  }
  return ReadItemText(document, u"Subject");
}

}  // namespace ostrel
