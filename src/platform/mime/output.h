// What converting one message produces as it goes: the markup, the detached parts and the
// reasons why something could not be shown whole.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mime/markup_writer.h"
#include "platform/mime/mime_message.h"

namespace mime {

struct Output {
  explicit Output(std::size_t reserve) : writer(reserve) {}

  MarkupWriter writer;
  std::vector<Attachment> attachments;
  std::vector<std::string> reasons;
  bool is_signed = false;
  bool is_encrypted = false;
  bool truncated = false;  // the parser met the end of the message inside a part

  // Records a reason once, however often it applies.
  void Reason(std::string_view reason) {
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.emplace_back(reason);
  }
};

}  // namespace mime
