// Text of a MIME part in its declared character set, converted to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace mime {

// Converts bytes labelled with charset (any spelling GMime knows; empty: none) to valid UTF-8.
// A missing, wrong or unknown label falls back to the text itself when it is valid UTF-8, else
// to Windows-1252, so no text is lost. Bytes that the labelled character set cannot read
// become U+FFFD and set *lossy.
std::string ToUtf8(std::string_view bytes, std::string_view charset, bool* lossy);

// The charset named by a <meta> element near the start of an HTML document, or "".
std::string HtmlMetaCharset(std::string_view html);

}  // namespace mime
