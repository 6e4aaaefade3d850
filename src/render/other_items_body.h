// The body of a document whose own body is blank while other items hold what a reader sees:
// a delivery failure report's "FailureReason" and "IntendedRecipient", a return receipt, the
// forms of mail applications. Those items are printed below the header as "Name: value" lines,
// so that nothing readable is left out of the PDF.
#pragma once

#include <string>

#include "naming/item_kind.h"
#include "platform/notesapi/lncppapi.h"
#include "render/item_body.h"

namespace ostrel {

// The document's visible items other than its body, one "Name: value" line each (values joined
// with ";", dates in the API's text form, rich text as its plain text), in stored order, lines
// ended by CR LF; empty when there are none. Left out: names starting with "$", the body items
// "Body" and "Comment", "Form" (it names the form, it is not content), the items the header of
// kind already shows, items of a type that holds no readable value, and empty values.
std::u16string OtherItemsText(const LNDocument& document, ItemKind kind);

// body itself when its text is not blank, or when kind is a contact (the contact text already
// lists a contact's fields). Otherwise the body with OtherItemsText added: as the plain text of
// a text body, and at the end of an RTF body (after whatever the blank body holds, pictures
// included).
ItemBody WithOtherItems(const LNDocument& document, ItemKind kind, const ItemBody& body);

}  // namespace ostrel
