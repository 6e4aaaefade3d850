#include "render/attachments.h"

#include <sys/stat.h>

#include "naming/attachment_paths.h"
#include "naming/backslash_path.h"
#include "notes/api_check.h"
#include "platform/os/text.h"

namespace ostrel {

std::u16string MakeAttachmentFolder(std::u16string_view output_folder,
                                     std::u16string_view item_name) {
  const std::u16string folder = AttachmentFolderPath(output_folder, item_name);
  if (::mkdir(ToDiskPath(folder).c_str(), 0755) != 0) return {};
  return folder;
}

std::vector<EmbeddedFile> SaveAttachments(const RenderContext& context, const LNDocument& document,
                                          std::u16string_view folder) {
  LNItemArray attachments;
  try {
    Require(document.GetAttachments(&attachments));
  } catch (const LNException&) {
    return {};
  }
  std::vector<EmbeddedFile> saved;
  for (LNINT i = 0; i < attachments.GetCount() && !context.StopRequested(); ++i) {
    try {
      const LNAttachment attachment(attachments[i]);
      if (attachment.IsNull()) continue;
      // The stand-in's native text is UTF-8: reading it as such keeps names outside the
      // ANSI code page intact.
      const std::u16string name = FromLNString(attachment.GetAttachmentName());
      const std::u16string path = AttachmentFilePath(folder, name);
      const std::string disk = ToDiskPath(path);
      if (attachment.Detach(LNString(disk)) == LNNOERROR)
        saved.push_back(EmbeddedFile{disk, path.substr(path.rfind(kBackslash) + 1)});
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
