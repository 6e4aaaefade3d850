// How a paragraph's alignment is handed to Pango.
//
// Pango lays out each paragraph in the direction of its first strong character and reads
// left and right alignment relative to that direction: in a right-to-left paragraph
// PANGO_ALIGN_RIGHT would put the lines on the left. A paragraph marked right-aligned must
// print on the right whatever its script, and a paragraph left at the default (left)
// alignment starts where its script starts: on the right for Hebrew or Arabic.
#pragma once

#include <pango/pango.h>

#include <string_view>

#include "platform/richedit/rich_document.h"

namespace ostrel {

// True when the first strong character of utf8 is written right to left.
bool StartsRightToLeft(std::string_view utf8);

// Sets the alignment of a layout that holds one paragraph's text.
void SetParagraphAlignment(PangoLayout* layout, Align align, std::string_view utf8);

}  // namespace ostrel
