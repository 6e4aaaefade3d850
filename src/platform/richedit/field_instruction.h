// Field instructions of RTF (\fldinst): the target of a HYPERLINK field.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The longest link target kept; longer ones are not links.
inline constexpr std::size_t kMaxLinkLength = 2048;

// The external target of a HYPERLINK field instruction ("HYPERLINK \"https://x.org\" \o
// \"tip\""): the first argument that is not a switch or a switch's argument, quotes removed
// and "\\" read as "\". Empty for any other field, a link to a place in the document only
// (\l), or a target longer than kMaxLinkLength.
std::u16string HyperlinkTarget(std::u16string_view instruction);

}  // namespace ostrel
