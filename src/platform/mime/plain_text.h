// text/plain bodies as paragraphs.
#pragma once

#include <string_view>

#include "platform/mime/markup_writer.h"

namespace mime {

// Writes UTF-8 text as one paragraph per line. With format=flowed (RFC 3676) soft line breaks
// (a line ending in a space) join lines into one paragraph, space-stuffing is undone, delsp
// removes the space of a soft break, and quoted lines ("> ") become paragraphs indented by
// their quotation depth.
void WritePlainText(std::string_view utf8, bool flowed, bool delsp, MarkupWriter& writer);

}  // namespace mime
