// Rendering one item for its PDF: from the open document of a known kind, the item's name, the
// scratch summary, whether it has attachments, its header text and its PDF's document
// information. The save path (render/save_item.h) takes it from there.
#pragma once

#include <optional>
#include <string>

#include "naming/item_kind.h"
#include "pdf/job/pdf_request.h"
#include "platform/notesapi/lncppapi.h"

namespace ostrel {

// What the item's kind reads and builds from the document.
struct RenderedItem {
  ItemKind kind = ItemKind::Email;
  std::u16string name;                            // as read; empty gets the kind's default name
  std::optional<std::u16string> scratch_summary;  // written to "aasseedd1.eml"; none for contacts
  bool has_attachments = false;
  std::u16string header_text;
  HeaderForm header_form = HeaderForm::Fields;  // Complete: the contact text
  PdfMetadata metadata;                         // an empty title gets the item's default name
  // For the run's report: who the item is from and its date, as the header shows them (the
  // e-mail's From and MailDate; the From and start date of a calendar entry or task; the From
  // and diary date of a journal entry; none for a contact).
  std::u16string sender;
  std::u16string date;
};

// The rules of each kind:
//  - e-mail: name from "Subject" made single-line, scratch summary "Delivery-date:" + sending
//    date, header EmailHeaderText;
//  - calendar entry, task, journal entry: name from "Subject" as read, their own scratch
//    summary and header text;
//  - contact: name from "Subject", else "FullNameInput"; no scratch file; the contact text is
//    the complete header document.
// The metadata (see render/item_metadata.h): title the subject (a contact's name), author the
// sender's common name ("From", which holds a calendar entry's chair; a contact's
// "FullNameInput", else its first and last names), date the date sent, the start (a calendar
// entry), the start or else the due date (a task), the diary date or else the creation time
// (a journal entry); a contact has none.
// nullopt for a code of no known kind.
std::optional<RenderedItem> RenderItem(ItemKind kind, const LNDocument& document);

// The item's own name by the rules above, as RenderItem reads it; empty when the item gets its
// kind's default name.
std::u16string ItemOwnName(ItemKind kind, const LNDocument& document);

}  // namespace ostrel
