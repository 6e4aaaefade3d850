/*
 * Builds the attachment list text, where each entry is its name followed by its byte size in
 * decimal, with entries joined by commas in the order given.
 */
#include "render/attachment_text.h"

namespace ostrel {

std::u16string AttachmentSizeText(std::int64_t size) {
  const std::string digits = std::to_string(size);
  // std::to_string yields only ASCII digits and '-', so widening each byte gives exactly the same
  // characters.
  return u" Size :" + std::u16string(digits.begin(), digits.end()) + u" ";
}

std::u16string AttachmentListText(const std::vector<AttachmentEntry>& entries) {
  std::u16string out;
  for (const AttachmentEntry& entry : entries) {
    if (!out.empty()) out += u", ";
    out += entry.name;
    out += AttachmentSizeText(entry.size);
  }
  return out;
}

}  // namespace ostrel
