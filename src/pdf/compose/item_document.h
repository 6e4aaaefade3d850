// The document that is laid out for one item, by the print helper and the direct engine alike:
// the item document under the header block.
#pragma once

#include <string>
#include <string_view>

#include "platform/richedit/rich_document.h"

namespace ostrel {

// Document kind 0: the item document is UTF-16LE plain text; any other kind: RTF.
inline constexpr int kPlainTextKind = 0;

// The header document's content as the print helper reads it back from the single-byte file:
// its lines joined without their line feeds, so a CR LF of the converter's text (stored as
// CR CR LF) arrives as one CR, a paragraph break, and a lone LF vanishes.
std::u16string JoinHeaderLines(std::u16string_view content);

// Loads the item document (UTF-16LE text for kind 0, else RTF; bytes that do not read as RTF
// leave it empty, as an empty control) and inserts header at its start: as RTF when it begins
// with "{\rtf", as plain text otherwise. Plain text, of the header or the body, is set in
// Arial 11 point like the header table. For kind 0 the item's text (not the header) is made
// black and not bold.
RichDocument ComposeItemDocument(std::string_view body, int kind, std::u16string_view header);

// True when some text of document shows a hyperlink.
bool HasLinks(const RichDocument& document);

}  // namespace ostrel
