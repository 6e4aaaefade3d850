// text/html bodies, parsed with an HTML5 parser (gumbo), as rich-text markup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/mime/output.h"

namespace mime {

// A part of a multipart/related message that the HTML may draw by "cid:" or by its
// Content-Location.
struct RelatedPart {
  std::string content_id;  // without "<>"
  std::string location;    // Content-Location, "" when none
  std::string content_type;
  std::string file_name;
  std::string data;   // decoded bytes
  bool used = false;  // drawn by the HTML
};

// Writes the HTML document (UTF-8) to out: paragraphs, formatted runs, headings, lists, block
// quotes, tables, links, preformatted text, breaks, rules and pictures. Pictures come from
// related (marked used) or from data: addresses; nothing is ever fetched.
void WriteHtml(std::string_view html, std::vector<RelatedPart>& related, Output& out);

}  // namespace mime
