#include "render/attachments.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "naming/attachment_paths.h"
#include "naming/backslash_path.h"
#include "notes/api_check.h"
#include "platform/os/text.h"
#include "render/item_reader.h"

namespace ostrel {

bool MakeAttachmentFolder(std::u16string_view folder, std::string* error) {
  if (::mkdir(ToDiskPath(folder).c_str(), 0755) == 0) return true;
  if (error) *error = "the folder " + ToDiskPath(folder) + " cannot be created: " + std::strerror(errno);
  return false;
}

namespace {

// The byte count of the file at the backslash path, -1 when it cannot be read.
long long FileSize(const std::u16string& path) {
  struct stat st;
  return ::stat(ToDiskPath(path).c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

void Report(ItemRecord* outcome, const std::u16string& name, std::string what) {
  if (!outcome) return;
  outcome->damaged_attachments.push_back(Utf16ToUtf8(name));
  outcome->damage.push_back(std::move(what));
}

std::string Quoted(const std::u16string& name) { return "\"" + Utf16ToUtf8(name) + "\""; }

}  // namespace

std::vector<AttachmentRecord> SaveAttachments(const RenderContext& context, const LNDocument& document,
                                              std::u16string_view folder, ItemRecord* outcome) {
  std::vector<AttachmentRecord> saved;
  LNItemArray attachments;
  try {
    Require(document.GetAttachments(&attachments));
  } catch (const LNException& e) {
    if (outcome) outcome->damage.push_back(std::string("attachments not saved: ") + e.what());
    return saved;
  }
  // The search for a free name of each attachment name goes on where it stopped for the last
  // attachment of that name.
  UniqueNameSearch names;
  for (LNINT i = 0; i < attachments.GetCount(); ++i) {
    std::u16string name = u"(attachment " + Utf8ToUtf16(std::to_string(i + 1)) + u")";
    try {
      const LNAttachment attachment(attachments[i]);
      if (attachment.IsNull()) throw LNException(LNERR_NULL_OBJECT);
      // The stand-in's native text is UTF-8: reading it as such keeps names outside the
      // ANSI code page intact.
      name = FromLNString(attachment.GetAttachmentName());
      if (context.StopRequested()) {
        Report(outcome, name, "attachment " + Quoted(name) + " not saved: the conversion was stopped");
        continue;
      }
      const std::u16string path = AttachmentFilePath(folder, name, &names);
      Require(attachment.Detach(LNString(ToDiskPath(path))));
      saved.push_back({Utf16ToUtf8(name), ToDiskPath(path)});
      if (attachment.IsDamaged()) {
        Report(outcome, name,
               "damaged attachment " + Quoted(name) + ": " + std::to_string(FileSize(path)) + " of " +
                   std::to_string(attachment.GetFileSize()) + " bytes written");
      }
    } catch (const std::exception& e) {
      // This attachment is lost; the others are still tried.
      Report(outcome, name, "attachment " + Quoted(name) + " not saved: " + e.what());
    }
  }
  return saved;
}

void ReportAttachmentsNotSaved(const LNDocument& document, const std::string& reason, ItemRecord& outcome) {
  std::vector<std::u16string> names;
  ReadAttachmentList(document, &names);
  outcome.damage.push_back("attachments not saved: " + reason);
  for (const std::u16string& name : names) outcome.damaged_attachments.push_back(Utf16ToUtf8(name));
}

}  // namespace ostrel
