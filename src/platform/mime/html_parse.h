// gumbo's parse of one piece of HTML within a memory budget, and the text of a piece read
// without a parser, for HTML that would need more.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/mime/markup_writer.h"

namespace mime {

// Parses html and hands its document to use. Returns false, having called nothing and freed
// all the parser took, when the parser would hold more than budget bytes at once: crafted HTML
// can make an HTML5 parser build far more nodes than it has tags.
bool ParseHtmlWithin(std::string_view html, std::size_t budget,
                     const std::function<void(const GumboNode*)>& use);

// The text of html with its tags taken out, white space collapsed and a new paragraph at each
// paragraph, line break, row, list item or heading tag; &amp;, &lt;, &gt;, &quot; and &nbsp;
// are decoded.
void WriteTagFreeText(std::string_view html, MarkupWriter& writer);

}  // namespace mime
