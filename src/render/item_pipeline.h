// The common save pipeline of every item kind: scratch file, item name, attachments, body work
// file, header text and the hand-off to the PDF job, then the clean-up of the work files.
#pragma once

#include <optional>
#include <string>

#include "notes/notes_engine.h"
#include "render/item_body.h"
#include "render/save_target.h"

namespace ostrel {

// What the save operation of one kind has read and built from the document.
struct RenderedItem {
  ItemKind kind = ItemKind::Email;
  std::u16string name;                            // as read; empty gets the kind's default name
  std::optional<std::u16string> scratch_summary;  // written to "aasseedd1.eml"; none for contacts
  bool has_attachments = false;
  std::u16string header_text;
  int header_mode = 0;  // 3: header_text is the complete header document (contacts)
};

// Runs the pipeline for an open document and reports the item's outcome to target.outcomes.
// Failures end the item (without a PDF) and never escape.
void SaveRenderedItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                      RenderedItem item, SaveTarget& target);

}  // namespace ostrel
