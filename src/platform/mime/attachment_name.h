// File names of detached parts.
#pragma once

#include <string>
#include <string_view>

namespace mime {

// The part's own name (decoded, without any folder part, without control characters), or, when
// it has none, a name made up from its content type: "picture.png", "message.eml",
// "attachment.pdf", "attachment.bin", ...
std::string AttachmentName(std::string_view own_name, std::string_view content_type);

}  // namespace mime
