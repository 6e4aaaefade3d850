// Preparation of an HTML body for the HTML parser, so that no body can make the parser's tree
// too deep to walk or too big to hold: very large bodies are read in pieces, and elements nested
// beyond a depth no real mail reaches lose their tags (never their text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mime {

// Cuts html into pieces of about piece_size bytes, each cut just before a tag.
std::vector<std::string_view> HtmlPieces(std::string_view html, std::size_t piece_size);

// When html opens elements deeper than max_depth (by its tags, as an HTML parser would nest
// them), writes to *limited the same html without the start tags beyond that depth and their
// end tags, and returns true; returns false (and leaves *limited alone) when it stays within it.
bool LimitNesting(std::string_view html, int max_depth, std::string* limited);

}  // namespace mime
