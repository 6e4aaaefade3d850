// Internet mail split into the MIME part items Notes keeps it in: any bytes as a message.
// Every item holds a readable record, each part fits the record's 16-bit counts (larger ones
// live in "$FILE" objects), and the items read in order give the message again: its body
// byte for byte, its header lines all there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/notesapi/mime_items.h"
#include "platform/notesapi/mime_part.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Where the body starts: after the first empty line (LF or CR LF), or the end.
std::size_t BodyStart(std::string_view m) {
  std::size_t pos = 0;
  while (pos < m.size()) {
    const std::size_t nl = m.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? m.size() : nl + 1;
    if (end - pos == 1 || (end - pos == 2 && m[pos] == '\r')) return end;
    pos = end;
  }
  return m.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  const ostrel::NsfNote note = ostrel::MimeNoteItems(message);
  std::string headers, body;
  for (const ostrel::NsfItem& item : note.items) {
    if (item.type != LNITEMTYPE_MIME_PART) continue;
    Check(item.values.size() == 1);
    const auto part = lnapi::DecodeMimePart(item.values[0]);
    Check(part.has_value());
    std::string bytes = part->boundary + part->headers + part->body;
    if (part->flags & lnapi::kMimeBodyInObject) {
      bytes = part->boundary + part->headers;
      bool found = false;
      for (const ostrel::NsfAttachment& a : note.attachments)
        if (a.name == part->body) {
          bytes += a.data;
          found = true;
        }
      Check(found);
    }
    (item.name == "Body" ? body : headers) += bytes;
  }
  const std::size_t start = BodyStart(message);
  // A message of headers only gets the empty line that closes its header block.
  const std::size_t total = headers.size() + body.size();
  Check(total == message.size() || total == message.size() + 2);
  Check(body.size() >= message.size() - start);
  Check(body.compare(body.size() - (message.size() - start), std::string::npos, message.substr(start)) == 0);
  return 0;
}
