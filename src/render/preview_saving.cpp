/*
 * Saves the preview's chosen rows one at a time. Each row's note is rendered by RenderItemPreview,
 * its parts are copied into a RenderedItem, and its document is opened for the attachments; all of
 * this goes to SaveItem with the target. The stop request is read before each row and the progress
 * is set after it. The document and any work files are released before the next row.
 */
#include "render/preview_saving.h"

#include "naming/default_names.h"
#include "notes/api_check.h"
#include "render/contact_list_text.h"
#include "render/save_item.h"
#include "render/work_files.h"

namespace ostrel {

namespace {

// The document for the attachments of the item; a null document when it cannot be opened
// (the item is then saved without them).
LNDocument OpenDocument(const RenderContext& context, LNNOTEID note_id) {
  LNDocument document;
  if (!context.database) return document;
  try {
    Require(context.database->GetDocument(note_id, &document));
    Require(document.Open(0));
  } catch (const LNException&) {
    // Any LNException while fetching or opening gives a null document rather than one left partly
    // opened.
    return LNDocument();
  }
  return document;
}

void Close(LNDocument& document) {
  if (document.IsNull()) return;
  try {
    document.Close();
  } catch (const LNException&) {
  }
}

ItemBody BodyOf(const ItemPreview& preview, bool rtf_mode) {
  ItemBody body;
  if (rtf_mode && !preview.rtf_text.empty()) {
    body.isRtf = 1;
    body.rtfText = preview.rtf_text;
  } else {
    body.plainText = preview.body_text;
  }
  return body;
}

}  // namespace

std::u16string PreviewItemName(const PreviewSaveRow& row, std::optional<ItemKind> kind) {
  std::u16string name = row.subject;
  // For a contact the Subject column is dropped for the name in its From text, even when that name
  // comes out empty.
  if (kind == ItemKind::Contact) name = ContactNameInListText(row.from).value_or(std::u16string());
  if (name.empty()) name = PreviewDefaultItemName(kind);
  return name;
}

PreviewSaveResult SavePreviewItems(const PreviewContext& context, const std::vector<PreviewSaveRow>& rows,
                                   SaveTarget& target, PreviewSaveProgress& progress) {
  PreviewSaveResult result;
  const SavingMode mode = context.render.saving_mode;
  const bool rtf_mode = mode == SavingMode::RtfLow || mode == SavingMode::RtfBest;
  const int n = static_cast<int>(rows.size());
  for (const PreviewSaveRow& row : rows) {
    if (progress.StopRequested()) {
      result.aborted = true;
      break;
    }
    ++result.begun;
    const ItemPreview preview =
        RenderItemPreview(context, {row.note_id, rtf_mode, rtf_mode ? ContentMode::Rtf : ContentMode::Body});
    RenderedItem item;
    // A preview without a kind is saved as an e-mail, while PreviewItemName still gets the
    // preview's own kind, nullopt included.
    item.kind = preview.kind.value_or(ItemKind::Email);
    item.name = PreviewItemName(row, preview.kind);
    item.has_attachments = !row.attachment.empty();
    item.header_text = preview.header_text;
    item.header_form = preview.kind == ItemKind::Contact ? HeaderForm::Complete : HeaderForm::Fields;
    LNDocument document = OpenDocument(context.render, row.note_id);
    SaveItem(context.render, document, BodyOf(preview, rtf_mode), std::move(item), target);
    Close(document);
    if (UsesWorkFiles(target.settings)) DeleteWorkFiles();
    // n is at least 1 here, since the loop is inside a row; integer division gives 33, 66 and 100
    // for three rows.
    progress.SetPos(100 * result.begun / n);
  }
  return result;
}

}  // namespace ostrel
