// The one save path of every item kind: scratch file, item name, attachments, body work file,
// and the hand-off of the header text and body to the PDF job, then the clean-up of the work
// files.
#pragma once

#include "platform/notesapi/lncppapi.h"
#include "render/item_body.h"
#include "render/render_context.h"
#include "render/render_item.h"
#include "render/save_target.h"

namespace ostrel {

// The damage texts of an item's outcome for a damaged body, and before each item that an
// import marked damaged (kImportDamagedItem).
inline constexpr char kDamagedBody[] = "converted with a damaged body";
inline constexpr char kImportedDamaged[] = "marked damaged by the import: ";
// The damage texts of a body with pictures or embedded objects shown as placeholders.
inline constexpr char kPictureNotShown[] = "picture not shown";
inline constexpr char kObjectNotShown[] = "object not shown";

// Saves the open document, rendered as item, with the body the body export produced (a blank
// body with the document's other visible items added, render/other_items_body.h), and
// reports the item's outcome to target.outcomes: whether its PDF arrived, and what did not
// come out whole (a damaged body, attachments written incomplete or not at all, the items an
// import marked damaged). Failures end the item (without a PDF) and never escape.
void SaveItem(const RenderContext& context, const LNDocument& document, const ItemBody& body,
              RenderedItem item, SaveTarget& target);

}  // namespace ostrel
