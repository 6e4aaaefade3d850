#include "render/render_item.h"

#include "render/address_text.h"
#include "render/contact_text.h"
#include "render/header_text.h"
#include "render/item_reader.h"
#include "render/record_reader.h"
#include "render/scratch_text.h"

namespace ostrel {

namespace {

// The parts every kind but a contact fills the same way from its record.
template <typename Fields>
RenderedItem FromRecord(ItemKind kind, const Fields& fields, std::u16string name,
                        std::u16string scratch_summary, std::u16string header_text) {
  RenderedItem item;
  item.kind = kind;
  item.name = std::move(name);
  item.scratch_summary = std::move(scratch_summary);
  item.has_attachments = !fields.Attachment.empty();
  item.header_text = std::move(header_text);
  return item;
}

}  // namespace

std::optional<RenderedItem> RenderItem(ItemKind kind, const LNDocument& document) {
  switch (kind) {
    case ItemKind::Email: {
      const EmailFields fields = ReadEmailFields(document);
      return FromRecord(kind, fields, ToSingleLine(ReadItemText(document, u"Subject")),
                        EmailScratchSummary(ReadMailDate(document)), EmailHeaderText(fields));
    }
    case ItemKind::Calendar: {
      const CalendarFields fields = ReadCalendarFields(document);
      return FromRecord(kind, fields, ReadItemText(document, u"Subject"),
                        CalendarScratchSummary(fields), CalendarHeaderText(fields));
    }
    case ItemKind::Task: {
      const TaskFields fields = ReadTaskFields(document);
      return FromRecord(kind, fields, ReadItemText(document, u"Subject"),
                        TaskScratchSummary(fields), TaskHeaderText(fields));
    }
    case ItemKind::Journal: {
      const JournalFields fields = ReadJournalFields(document);
      return FromRecord(kind, fields, ReadItemText(document, u"Subject"),
                        JournalScratchSummary(fields), JournalHeaderText(fields));
    }
    case ItemKind::Contact: {
      const ContactFields fields = ReadContactFields(document);
      RenderedItem item;
      item.kind = kind;
      item.name = ReadItemText(document, u"Subject");
      if (item.name.empty()) item.name = ReadItemText(document, u"FullNameInput");
      item.has_attachments = !fields.Attachment.empty();
      item.header_text = ContactText(fields, ReadItemText(document, u"Form"));
      item.header_form = HeaderForm::Complete;
      return item;
    }
  }
  return std::nullopt;
}

}  // namespace ostrel
