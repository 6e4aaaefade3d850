// Helpers of the MIME reader's tests: fixtures, messages around a body, and the markup read
// back through the Notes stand-in's rich-text parser.
#pragma once

#include <string>
#include <string_view>

#include "platform/mime/mime_message.h"
#include "platform/notesapi/richtext_model.h"

namespace mime_test {

// The bytes of tests/platform/mime/fixtures/<name>.
std::string Fixture(const std::string& name);

// A message with one body part of the given content type (and transfer encoding) and body.
std::string MessageWith(std::string_view content_type, std::string_view body,
                        std::string_view encoding = "8bit");

// The markup parsed as the stand-in parses stored rich text; fails the test when it is not
// well-formed XML.
lnapi::RichDocument Parsed(const std::string& markup);

// The plain text of the markup, paragraphs joined by "\n" (the stand-in's CR LF made LF).
std::string PlainText(const std::string& markup);

bool Contains(const std::string& haystack, std::string_view needle);

}  // namespace mime_test
