// Reading one Notes document: its kind and its header fields as wide text. Every reader takes
// a document the caller has opened and never writes to it. Missing items, items of another
// type and API failures give an empty text, never an error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "naming/item_kind.h"
#include "platform/notesapi/lncppapi.h"

namespace ostrel {

// The kind, from the items the document has, first rule that holds: Contact (any of
// "MiddleInitial", "BusinessAddress", "CellPhoneNumber", "OfficePhoneNumber", "LastName",
// "FirstName"), Calendar ("Location"), Task ("DueDate"), Journal ("DiaryDate"), else Email.
// "Form" plays no part.
ItemKind ClassifyItem(const LNDocument& document);

// The values of the text item joined with ";"; nullopt when the document has no such item or it
// cannot be read as text.
std::optional<std::u16string> ReadTextValues(const LNDocument& document, const LNString& name);

// The values of a text item joined with ";". Empty when the document has no such item. When
// the item is there but reads as empty, "From", "CopyTo" and "SendTo" (exact names) read
// "INetFrom", "InetCopyTo" and "InetSendTo" instead.
std::u16string ReadItemText(const LNDocument& document, std::u16string_view item_name);

// Each value of a text item, in order; none when the document has no such item or it cannot be
// read as text.
std::vector<std::u16string> ReadItemTexts(const LNDocument& document, std::u16string_view item_name);

// The values of a date/time item in the API's text form, joined with ";".
std::u16string ReadItemDates(const LNDocument& document, std::u16string_view item_name);

// The date the message was sent (LNMailMessage::GetDateSent), empty when it has none.
std::u16string ReadMailDate(const LNDocument& document);

// The first value of a date/time item, and the date the message was sent; nullopt when there
// is none or it cannot be read.
std::optional<LNDatetime> ReadFirstDate(const LNDocument& document, std::u16string_view item_name);
std::optional<LNDatetime> ReadSentDate(const LNDocument& document);

// The attachment list line: per attachment its name and " Size :<bytes> ", joined by ", ".
// names and sizes (optional) receive each attachment's name and size text. An attachment that
// cannot be read is left out.
std::u16string ReadAttachmentList(const LNDocument& document, std::vector<std::u16string>* names = nullptr,
                                  std::vector<std::u16string>* sizes = nullptr);

// The SendTo field of the e-mail, calendar, task and journal records, from the nine recipient
// items of the document (see BuildRecipientBlock of render/address_text.h).
std::u16string BuildRecipientBlock(const LNDocument& document);

}  // namespace ostrel
