// The preview's item list of one folder: a row per document of the open view or folder, with
// the texts of its five columns ("From", "Subject", "Date", "Size in Bytes", "Attachment"), its
// note ID and its kind.
#pragma once

#include <string>

#include "naming/item_kind.h"
#include "notes/progress.h"
#include "platform/notesapi/lncppapi.h"
#include "render/render_context.h"

namespace ostrel {

struct ItemRow {
  std::u16string from;
  std::u16string subject;
  std::u16string date;
  std::u16string size;        // the note size in decimal
  std::u16string attachment;  // the attachment list line; empty when the item has none
  LNNOTEID note_id = 0;
  ItemKind kind = ItemKind::Email;
};

// Where the rows go; called on the thread that lists, one row at a time, in folder order.
class ItemListTarget {
 public:
  virtual ~ItemListTarget() = default;
  virtual void AddRow(ItemRow row) = 0;
};

// Adds one row per entry of the open folder while the context's stop flag stays clear, moving
// the wait window's bar (when given) to 100 * (i + 1) / (n + 4) before entry i of n. An entry
// whose document cannot be got or opened gets no row. Rows by kind:
//  - e-mail: From (common name), Subject, the sending date;
//  - calendar entry and task: the date is "STARTDATETIME";
//  - journal entry: the date is "TimeCreated", or "DiaryDate" when that is empty;
//  - contact: the three contact list texts (render/contact_list_text.h) in From, Subject, Date.
void ListFolderEntries(const RenderContext& context, const LNViewFolder& folder, ItemListTarget& list,
                       ScanWaitWindow* wait);

}  // namespace ostrel
