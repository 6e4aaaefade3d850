// The header document "Element.rtf": the block of header fields that the print helper puts
// above the item. Built from the item's header text, a first line naming the item kind and
// one line per non-empty field ("Subject: ..." CR LF).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pdf/job/pdf_request.h"

namespace ostrel {

// The labels that become table rows, in row order.
inline constexpr std::array<std::u16string_view, 13> kHeaderLabels = {
    u"Subject:", u"MailDate:", u"StartDate:", u"EndDate:",  u"DiaryDate:",
    u"DueDate:", u"From:",     u"SendTo:",    u"CC:",       u"BCC:",
    u"Location:", u"Categories:", u"Attachment:"};

// Number of labels that occur anywhere in text ("CC:" also counts inside "BCC:").
int CountHeaderLabels(std::u16string_view text);

// The value of label in text: what follows its first occurrence, up to the first CR LF after
// it, or the first LF when no CR LF follows; empty when no line end follows.
std::u16string HeaderLabelValue(std::u16string_view text, std::u16string_view label);

// Appends text as RTF body text: "\", "{" and "}" are escaped and every character above
// U+007F becomes a \uN? escape, so the result is 7-bit and nothing is lost.
void AppendRtfText(std::u16string& out, std::u16string_view text);

// The content of the header document for header_text in the given form (see the .cpp for the
// rules). Every character of the result is at most U+00FF, so it can be written as
// single-byte text without loss.
std::u16string ComposeHeaderDocument(std::u16string_view header_text, HeaderForm form);

}  // namespace ostrel
