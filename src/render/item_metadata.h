// The document information of an item's PDF, from what the item's kind reads: title, author,
// the kind as subject, and the item's date.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "naming/item_kind.h"
#include "pdf/jobfile/pdf_metadata.h"
#include "platform/notesapi/lncppapi.h"

namespace ostrel {

// The longest title or author kept (UTF-16 code units): well inside what PDF readers take for
// one string, however long a subject a mailbox holds.
inline constexpr std::size_t kMaxMetadataText = 1000;

// What the PDF names as its subject for each kind: "E-mail", "Calendar entry", "Task",
// "Journal entry", "Contact".
std::u16string_view ItemKindName(ItemKind kind);

// A date as PdfMetadata::creation_date asks for it ("YYYY-MM-DDThh:mm:ss", followed by "+hh:mm"
// or "-hh:mm" when the date carries its zone; midnight for a date without time); empty for
// none, for a time without date and for a date out of range.
std::string IsoDateOf(const std::optional<LNDatetime>& date);

// The metadata of an item of kind: title and author made single-line and cut to
// kMaxMetadataText (never inside a surrogate pair), subject ItemKindName(kind).
PdfMetadata ItemMetadata(ItemKind kind, std::u16string_view title, std::u16string_view author,
                         std::string creation_date);

}  // namespace ostrel
