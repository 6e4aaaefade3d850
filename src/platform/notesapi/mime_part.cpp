/*
 * Converts between a MimePart and its item value: a 20-byte little-endian header followed by
 * boundary, headers and body. Encoding recomputes the has-boundary and has-headers flags from the
 * fields, keeps the other flag bits and writes the spare fields as zero; decoding takes the flags
 * as stored and only checks the counts.
 */
#include "platform/notesapi/mime_part.h"

namespace lnapi {

namespace {

void Put16(std::string& out, std::size_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Bytes are read from the highest offset down, so the first byte is the lowest; the caller keeps
// at + bytes within s.
std::uint32_t Get(std::string_view s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

std::optional<std::string> EncodeMimePart(const MimePart& part) {
  const std::size_t count = part.boundary.size() + part.headers.size() + part.body.size();
  if (count > kMimePartMaxData) return std::nullopt;
  // Bits other than the two recomputed ones, such as kMimeBodyInObject, pass through unchanged.
  std::uint32_t flags = part.flags & ~(kMimeHasBoundary | kMimeHasHeaders);
  if (!part.boundary.empty()) flags |= kMimeHasBoundary;
  if (!part.headers.empty()) flags |= kMimeHasHeaders;
  std::string out;
  out.reserve(kMimePartHeaderBytes + count);
  Put16(out, kMimePartVersion);
  Put32(out, flags);
  out.push_back(static_cast<char>(part.type));
  out.push_back(0);
  // The check above keeps count within 16 bits, and each length is at most count.
  Put16(out, count);
  Put16(out, part.boundary.size());
  Put16(out, part.headers.size());
  Put16(out, 0);
  Put32(out, 0);
  out += part.boundary;
  out += part.headers;
  out += part.body;
  return out;
}

std::optional<MimePart> DecodeMimePart(std::string_view record) {
  if (record.size() < kMimePartHeaderBytes) return std::nullopt;
  MimePart part;
  part.flags = Get(record, 2, 4);
  part.type = static_cast<MimePartType>(static_cast<unsigned char>(record[6]));
  const std::size_t count = Get(record, 8, 2);
  const std::size_t boundary = Get(record, 10, 2);
  const std::size_t headers = Get(record, 12, 2);
  const std::string_view data = record.substr(kMimePartHeaderBytes);
  // Bytes after the counted data are ignored; a record whose lengths overrun count or the data is
  // rejected.
  if (count > data.size() || boundary + headers > count) return std::nullopt;
  part.boundary = data.substr(0, boundary);
  part.headers = data.substr(boundary, headers);
  part.body = data.substr(boundary + headers, count - boundary - headers);
  return part;
}

}  // namespace lnapi
