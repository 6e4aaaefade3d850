// The header document "Element.rtf": the block of header fields that the print helper puts
// above the item. Built from the item's header text, a first line naming the item kind and
// one line per non-empty field ("Subject: ..." CR LF).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/job/pdf_request.h"

namespace ostrel {

// The labels that become table rows, in row order.
inline constexpr std::array<std::u16string_view, 13> kHeaderLabels = {
    u"Subject:", u"MailDate:", u"StartDate:", u"EndDate:",  u"DiaryDate:",  u"DueDate:",   u"From:",
    u"SendTo:",  u"CC:",       u"BCC:",       u"Location:", u"Categories:", u"Attachment:"};

// One row of the header table: a label and its value (plain text).
struct HeaderRow {
  std::u16string_view label;
  std::u16string value;
};

// The rows of the header table, in the order of kHeaderLabels: one for every label that begins
// a line of text (lines end at CR LF or LF), its value the rest of that line. A label is
// recognised only there, at the start of a line the converter composed, never inside a value:
// "CC:" is not found in "BCC:" nor in a subject that mentions it. A line that begins with no
// label, or with a label that already has its row, continues the value of the row above it
// (after a line feed), so no text is lost; lines before the first label (the line naming the
// item kind) are not part of the table.
std::vector<HeaderRow> HeaderRows(std::u16string_view text);

// Appends text as RTF body text: "\", "{" and "}" are escaped, a line feed becomes a line
// break and every character above U+007F becomes a \uN? escape, so the result is 7-bit and
// nothing is lost.
void AppendRtfText(std::u16string& out, std::u16string_view text);

// The content of the header document for header_text in the given form (see the .cpp for the
// rules). Every character of the result is at most U+00FF, so it can be written as
// single-byte text without loss.
std::u16string ComposeHeaderDocument(std::u16string_view header_text, HeaderForm form);

}  // namespace ostrel
