/*
 * Builds the document information of an item's PDF: the kind's display name as subject, a title
 * and author cut to kMaxMetadataText and made single-line, and an ISO 8601 date string made from a
 * Notes date. ItemMetadata takes the date already formatted, so callers pass it the result of
 * IsoDateOf.
 */
#include "render/item_metadata.h"

#include <cstdio>

#include "render/address_text.h"

namespace ostrel {

namespace {

std::u16string MetadataText(std::u16string_view text) {
  if (text.size() > kMaxMetadataText) {
    std::size_t cut = kMaxMetadataText;
    // When the last unit kept is a high surrogate (0xD800–0xDBFF), its low half would be cut off,
    // so one fewer unit is kept; for example, with 1200 units and a high surrogate at index 999,
    // only indices 0–998 remain.
    if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    text = text.substr(0, cut);
  }
  return ToSingleLine(text);
}

}  // namespace

std::u16string_view ItemKindName(ItemKind kind) {
  switch (kind) {
    case ItemKind::Email: return u"E-mail";
    case ItemKind::Calendar: return u"Calendar entry";
    case ItemKind::Task: return u"Task";
    case ItemKind::Journal: return u"Journal entry";
    case ItemKind::Contact: return u"Contact";
  }
  // Reached only for a value outside the listed enumerators; it gives an empty view.
  return {};
}

std::string IsoDateOf(const std::optional<LNDatetime>& date) {
  // Years outside 1–9999 cannot be written as the four digits the format needs, so they give an
  // empty string, as does an unset date.
  if (!date || date->GetYear() < 1 || date->GetYear() > 9999) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(date->GetYear()),
                static_cast<int>(date->GetMonth()), static_cast<int>(date->GetDay()),
                static_cast<int>(date->GetHour()), static_cast<int>(date->GetMinute()),
                static_cast<int>(date->GetSecond()));
  std::string iso = text;
  if (date->HasZone()) {
    // The zone the date was written in, so that the PDF's date is the same moment.
    const int offset = static_cast<int>(date->GetZoneOffset()), minutes = offset < 0 ? -offset : offset;
    std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    iso += text;
  }
  // The string built is checked once more; anything IsIsoDateTime rejects gives an empty string
  // instead of an ill-formed date.
  return IsIsoDateTime(iso) ? iso : std::string();
}

PdfMetadata ItemMetadata(ItemKind kind, std::u16string_view title, std::u16string_view author,
                         std::string creation_date) {
  PdfMetadata metadata;
  metadata.title = MetadataText(title);
  metadata.author = MetadataText(author);
  metadata.subject = ItemKindName(kind);
  metadata.creation_date = std::move(creation_date);
  return metadata;
}

}  // namespace ostrel
