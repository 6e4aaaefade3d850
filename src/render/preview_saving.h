// Saving chosen rows of the preview's item list to PDF: each item is rendered by the preview
// rendering and goes through the one save path (render/save_item.h) and the PDF job of the
// target, one after another.
#pragma once

#include <string>
#include <vector>

#include "render/item_preview.h"
#include "render/save_target.h"

namespace ostrel {

// One row of the item list as it is saved: its note ID and its column texts.
struct PreviewSaveRow {
  LNNOTEID note_id = 0;
  std::u16string from;        // column 0; for a contact its first label block
  std::u16string subject;     // column 1
  std::u16string attachment;  // column 4; empty when the item has no attachments
};

// The saving progress window as the saving sees it; called on the saving thread.
class PreviewSaveProgress {
 public:
  virtual ~PreviewSaveProgress() = default;
  // Read before each item; true ends the saving before that item.
  virtual bool StopRequested() = 0;
  // 100 * items begun / items to save, after each item.
  virtual void SetPos(int pos) = 0;
};

// The name of a saved item: the row's Subject; for a contact the name in its From text
// ("Full Name : "); when that gives nothing, the preview's default name of the kind
// (PreviewDefaultItemName, which advances its counter).
std::u16string PreviewItemName(const PreviewSaveRow& row, std::optional<ItemKind> kind);

struct PreviewSaveResult {
  bool aborted = false;  // a stop request ended the saving before its last item
  int begun = 0;         // items handed to the save path
};

// Saves the rows in order into target (whose output folder exists), in the saving mode of the
// context's render context: Text writes the body text as "NewTxt1.txt"; the RTF modes write
// the body's RTF export as "NewRtf1.rtf", or its text as "NewTxt1.txt" when the body gave no
// RTF (a body stored as text), so that no body is lost. The header text and form come from the
// preview rendering (the contact text whole for contacts). Attachments go into the item's
// attachment folder when the row names any. Every item's outcome reaches target.outcomes.
PreviewSaveResult SavePreviewItems(const PreviewContext& context, const std::vector<PreviewSaveRow>& rows,
                                   SaveTarget& target, PreviewSaveProgress& progress);

}  // namespace ostrel
