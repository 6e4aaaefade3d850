// The save operations of the five item kinds. Each reads its record and texts from the open
// document, builds its header text and runs the common pipeline (render/item_pipeline.h) with
// the body that the body export produced.
#pragma once

#include "notes/notes_engine.h"
#include "render/item_body.h"
#include "naming/item_kind.h"
#include "render/save_target.h"

namespace ostrel {

// E-mail: name from "Subject" made single-line, scratch summary "Delivery-date:" + sending
// date, header EmailHeaderText.
void SaveEmailItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                   SaveTarget& target);
// Calendar entry, task, journal entry: name from "Subject" as read, their own scratch summary
// and header text.
void SaveCalendarItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                      SaveTarget& target);
void SaveTaskItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                  SaveTarget& target);
void SaveJournalItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                     SaveTarget& target);
// Contact: name from "Subject", else "FullNameInput"; no scratch file; the contact text is the
// complete header document (header mode 3).
void SaveContactItem(NotesEngine& engine, const LNDocument& document, const ItemBody& body,
                     SaveTarget& target);

// The save operation of the kind; false (nothing saved) for a code of no known kind.
bool SaveItemOfKind(ItemKind kind, NotesEngine& engine, const LNDocument& document,
                    const ItemBody& body, SaveTarget& target);

}  // namespace ostrel
