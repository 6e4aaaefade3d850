// Reads an Internet mail message (RFC 5322 with MIME) into the rich-text markup of the Notes
// stand-in (the DXL markup that richtext_model.h describes) plus the parts that are not shown
// inline, and decodes header fields for the mapping of headers to Notes items.
//
// Everything here works on the message's own bytes only: nothing it references from outside
// (remote pictures, style sheets, links) is ever fetched, scripts, forms, frames and event
// attributes are never read, and style sheets are read only for character formatting.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mime {

// A part that is not shown inline in the body.
struct Attachment {
  std::string file_name;     // decoded (RFC 2231 / RFC 2047), never empty: a name is made up
                             // from the content type when the part has none
                             // ("attachment.bin", "message.eml", "picture.png", ...)
  std::string content_type;  // "application/pdf"
  std::string data;          // decoded bytes (base64 / quoted-printable undone)
};

struct Conversion {
  std::string richtext;                 // DXL rich-text markup "<richtext>...</richtext>", UTF-8
  std::vector<Attachment> attachments;  // in message order
  std::vector<std::string> not_whole;   // short reasons ("encrypted body", "picture not shown",
                                        // "damaged MIME: missing closing boundary"), each once;
                                        // empty when the message came out whole
  bool is_signed = false;               // S/MIME or PGP signature seen (content still printed)
  bool is_encrypted = false;            // body encrypted: richtext holds only a notice
};

// Never throws, never crashes, stays bounded (well under 200 MB for a message of 25 MB;
// nesting depth capped), never fetches anything referenced from outside the message.
Conversion ConvertMessage(std::string_view rfc5322);

// RFC 2047 encoded words and raw 8-bit text (UTF-8, else Windows-1252) of one header value,
// unfolded, as UTF-8 without control characters.
std::string DecodeHeaderText(std::string_view raw);

// One entry per mailbox of an address header, groups flattened: "Name <addr>", or "addr" when
// the mailbox has no name. A value that holds no address at all gives its decoded text as one
// entry, so that nothing readable is lost; an empty value gives none.
std::vector<std::string> DecodeAddresses(std::string_view raw);

struct DateTimeZone {
  int year, month, day, hour, minute, second;  // the time as written, in its own zone
  int zone_minutes;                            // offset east of UTC (-05:00 is -300)
  bool has_zone;                               // false for "-0000" or a date without a zone
};

// An RFC 5322 date ("Tue, 5 Aug 2014 13:18:33 -0400", obsolete zone names too).
std::optional<DateTimeZone> ParseDate(std::string_view raw);

}  // namespace mime
