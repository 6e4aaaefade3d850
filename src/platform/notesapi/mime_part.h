// The MIME part record: the value of an item of type LNITEMTYPE_MIME_PART, as Notes stores
// Internet mail.
//
// A message is kept as a sequence of such items: each top-level header the mail router
// itemised (Subject, From, SendTo, PostedDate, ...) is one item holding that header's line,
// and the body is a run of items all named "Body", one per MIME part in message order, each
// holding the part's boundary line, its headers and its body. Read in note order, header
// items first, the boundaries, headers and bodies of all the items are the message again.
//
// The record (little-endian): WORD version, DWORD flags, BYTE part type, BYTE spare, WORD byte
// count of what follows (boundary + headers + body), WORD boundary length, WORD headers
// length, WORD spare, DWORD spare; then the boundary, the headers and the body. The counts are
// 16-bit: a body too large for them lives in a "$FILE" object of the note, whose name the
// record's body holds (flag kMimeBodyInObject).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/notesapi/lnglobal.h"

// The item type of a MIME part (Notes' TYPE_MIME_PART).
constexpr LNITEMTYPE LNITEMTYPE_MIME_PART = 0x0502;

namespace lnapi {

constexpr std::uint16_t kMimePartVersion = 2;
constexpr std::uint32_t kMimeHasBoundary = 0x01;
constexpr std::uint32_t kMimeHasHeaders = 0x02;
constexpr std::uint32_t kMimeBodyInObject = 0x04;

enum class MimePartType : std::uint8_t { Prolog = 1, Body = 2, Epilog = 3, RetrieveInfo = 4, Message = 5 };

constexpr std::size_t kMimePartHeaderBytes = 20;
// The most bytes that boundary, headers and body may hold together in one record.
constexpr std::size_t kMimePartMaxData = 0xFFFF;

struct MimePart {
  std::uint32_t flags = 0;
  MimePartType type = MimePartType::Body;
  std::string boundary;  // the boundary line before the part ("\r\n--b\r\n"), may be empty
  std::string headers;   // the part's header lines, with the blank line that ends them
  std::string body;      // the body, or the name of the "$FILE" object holding it
};

// The record of part; nullopt when its boundary, headers and body do not fit the 16-bit counts.
std::optional<std::string> EncodeMimePart(const MimePart& part);
// The part of a record; nullopt when the record is too short or its counts overrun it.
std::optional<MimePart> DecodeMimePart(std::string_view record);

}  // namespace lnapi
