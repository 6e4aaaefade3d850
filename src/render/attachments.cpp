#include "render/attachments.h"

#include <sys/stat.h>

#include "naming/attachment_paths.h"
#include "naming/backslash_path.h"
#include "notes/api_check.h"
#include "platform/os/text.h"

namespace ostrel {

bool MakeAttachmentFolder(std::u16string_view folder) { return ::mkdir(ToDiskPath(folder).c_str(), 0755) == 0; }

std::vector<WrittenAttachment> SaveAttachments(const RenderContext& context, const LNDocument& document,
                                               std::u16string_view folder) {
  std::vector<WrittenAttachment> saved;
  LNItemArray attachments;
  try {
    Require(document.GetAttachments(&attachments));
  } catch (const LNException&) {
    return saved;
  }
  for (LNINT i = 0; i < attachments.GetCount() && !context.StopRequested(); ++i) {
    try {
      const LNAttachment attachment(attachments[i]);
      if (attachment.IsNull()) continue;
      // The stand-in's native text is UTF-8: reading it as such keeps names outside the
      // ANSI code page intact.
      const std::u16string name = FromLNString(attachment.GetAttachmentName());
      const std::string path = ToDiskPath(AttachmentFilePath(folder, name));
      if (attachment.Detach(LNString(path)) == LNNOERROR) saved.push_back({name, path});
    } catch (const std::exception&) {
      // This attachment is lost; the others are still tried.
    }
  }
  return saved;
}

void SaveItemAttachments(const RenderContext& context, LNNOTEID note_id, std::u16string_view folder) {
  if (!context.database) return;
  LNDocument document;
  try {
    Require(context.database->GetDocument(note_id, &document));
    Require(document.Open(0));
  } catch (const LNException&) {
    return;
  }
  if (!folder.empty()) SaveAttachments(context, document, folder);
  try {
    document.Close();
  } catch (const LNException&) {
  }
}

}  // namespace ostrel
