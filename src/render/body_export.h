// The body export of one document: the plain text of its "Body" (or "Comment") item, and in
// the RTF saving modes (or for the preview) an RTF export through the scratch file
// "ch1111.rtf" in the user's temporary folder. The scratch file is deleted before each export
// and left in place afterwards.
#pragma once

#include <optional>
#include <string>

#include "platform/notesapi/lncppapi.h"
#include "render/item_body.h"
#include "render/render_context.h"

namespace ostrel {

// The whole plain text of the rich text: one read, or, when it answers that more text remains,
// a piecewise read from the start (the pieces are joined before conversion so that no
// character is split between two conversions). nullopt when the text cannot be read.
std::optional<std::u16string> RichPlainText(const LNRichText& rich);

// A "Body" or "Comment" under a type that holds no body text (dates, numbers, a type this API
// does not know): its value read as text into body.plainText, the body marked damaged. Nothing
// when the document has neither item.
void RecoverOtherBody(const LNDocument& document, ItemBody& body);

// The path of the scratch file "ch1111.rtf" in the user's temporary folder.
std::string BodyScratchPath();

// Fills body (isRtf is set to 0 first). The context supplies the saving mode, the body bar and
// the stop flag. body.damaged is set when the body item could not be read as it was stored:
// rich text read leniently, a "Body" or "Comment" under a type that holds no body text (its
// value read as text), a body item or text that cannot be read. For the preview the RTF stays in the scratch
// file: rtfText is empty and isRtf 1 when the export worked. Returns 0, with body untouched apart from isRtf,
// when the document cannot be refreshed; 1 otherwise.
int ExportBody(const RenderContext& context, const LNDocument& document, ItemBody& body, bool preview);

}  // namespace ostrel
