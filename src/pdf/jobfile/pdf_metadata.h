// The document information of an item's PDF.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

struct PdfMetadata {
  std::u16string title;    // the item's subject, or its default name
  std::u16string author;   // the sender's common name, or the chair or the contact's name
  std::u16string subject;  // the item kind
  // The item's date in ISO 8601, "YYYY-MM-DDThh:mm:ss" with an optional "Z" or "+hh:mm" /
  // "-hh:mm"; empty when the item has none.
  std::string creation_date;
};

// The program named as the PDF's creator.
inline constexpr char kPdfCreator[] = "Ostrel";

// True when date has the form PdfMetadata::creation_date asks for, with fields in range.
bool IsIsoDateTime(std::string_view date);

// The ISO date as a PDF date: "D:YYYYMMDDhhmmss", then "Z" or "+hh'mm'" / "-hh'mm'" when the
// date names its zone. Empty when IsIsoDateTime does not hold.
std::string PdfDateOf(std::string_view iso_date);

}  // namespace ostrel
