// Small edits on wide text shared by the naming and header rules.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// Replaces every occurrence of `from` (not empty) by `to` in one left-to-right pass; text that
// a replacement produces is not looked at again.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to);

// Deletes `what` (not empty) again and again until the text holds no occurrence of it, so a
// deletion that joins two halves of a new occurrence is followed by another deletion.
std::u16string EraseUntilNone(std::u16string_view text, std::u16string_view what);

}  // namespace ostrel
