// The attachment list line of the header ("Attachment:" field).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel {

// One attachment as read from the document: its name and its size in bytes.
struct AttachmentEntry {
  std::u16string name;
  std::int64_t size = 0;
};

// " Size :" + size in decimal + " ": the size text of one attachment (also the text that the
// preview keeps in its size list).
std::u16string AttachmentSizeText(std::int64_t size);

// The entries in order, each name + size text, separated by ", ": two attachments a.pdf of 1200
// bytes and b.txt of 7 bytes give "a.pdf Size :1200 , b.txt Size :7 ". No entries: empty.
std::u16string AttachmentListText(const std::vector<AttachmentEntry>& entries);

}  // namespace ostrel
