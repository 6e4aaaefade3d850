#include "render/save_item.h"

#include <unistd.h>

#include "naming/attachment_paths.h"
#include "naming/backslash_path.h"
#include "naming/default_names.h"
#include "naming/name_rules.h"
#include "pdf/job/pdf_job.h"
#include "platform/notesapi/import_damage.h"
#include "platform/notesapi/lnmime.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "render/attachments.h"
#include "render/item_reader.h"
#include "render/other_items_body.h"
#include "render/work_files.h"

namespace ostrel {

namespace {

// The attachments written beside the PDF, to be embedded in it under the names they got there.
std::vector<EmbeddedFile> EmbeddedFiles(const std::vector<AttachmentRecord>& written) {
  std::vector<EmbeddedFile> files;
  files.reserve(written.size());
  for (const AttachmentRecord& a : written)
    files.push_back(EmbeddedFile{a.path, Utf8ToUtf16(a.path.substr(a.path.rfind('/') + 1))});
  return files;
}

// What of an Internet mail's body did not come out whole ("encrypted body"), as the mailbox
// says when it converts the message; nothing for other bodies.
std::vector<std::string> MimeBodyNotWhole(const LNDocument& document) {
  try {
    LNItem body;
    if (document.GetItemType("Body") == LNITEMTYPE_RICHTEXT && document.GetItem("Body", &body) == LNNOERROR)
      return GetMimeNotWholeReasons(body);
  } catch (const LNException&) {
    // No body to read: nothing of it to name.
  }
  return {};
}

// Whatever the engine, the body bytes are encoded the same way: through the print chain they
// go to the work file the print helper reads, to the direct engine in the request itself.
// Returns why no PDF arrived, or an empty text when it did.
std::string HandOff(const SaveTarget& target, const ItemBody& body, RenderedItem& item,
                    std::vector<EmbeddedFile> attachments) {
  const bool rtf = body.isRtf != 0;
  PdfRequest request;
  request.body_kind = rtf ? BodyKind::Rtf : BodyKind::Text;
  request.header_text = std::move(item.header_text);
  request.header_form = item.header_form;
  request.pdf_name = item.name;
  request.settings = target.settings;
  request.metadata = std::move(item.metadata);
  request.attachments = std::move(attachments);
  if (target.settings.engine == PdfEngine::Direct) {
    request.body = rtf ? RtfWorkFileBytes(body.rtfText) : TextWorkFileBytes(body.plainText);
  } else {
    const char* work_name = rtf ? kRtfWorkFileName : kTextWorkFileName;
    if (!(rtf ? WriteRtfWorkFile(body.rtfText) : WriteTextWorkFile(body.plainText)))
      return "the body work file cannot be written";
    request.document_path = Utf8ToUtf16(WorkFilePath(work_name));
  }
  if (!target.job) return "no PDF job";
  if (target.job->ProducePdf(request)) return {};
  return target.job->LastError().empty() ? "the print helper produced no PDF" : target.job->LastError();
}

}  // namespace

void SaveItem(const RenderContext& context, const LNDocument& document, const ItemBody& body,
              RenderedItem item, SaveTarget& target) {
  ItemRecord outcome;
  outcome.key = target.origin;
  outcome.kind = item.kind;
  outcome.output_folder = Utf16ToUtf8(target.output_folder);
  outcome.subject = Utf16ToUtf8(item.name);
  outcome.sender = Utf16ToUtf8(item.sender);
  outcome.date = Utf16ToUtf8(item.date);
  if (body.damaged) outcome.damage.emplace_back(kDamagedBody);
  if (body.picturesNotShown > 0) outcome.damage.emplace_back(kPictureNotShown);
  if (body.objectsNotShown > 0) outcome.damage.emplace_back(kObjectNotShown);
  for (std::string& reason : MimeBodyNotWhole(document)) outcome.damage.push_back(std::move(reason));
  for (const std::u16string& note : ReadItemTexts(document, W(kImportDamagedItem)))
    outcome.damage.push_back(std::string(kImportedDamaged) + Utf16ToUtf8(note));
  auto report = [&](std::string reason) {
    outcome.name = Utf16ToUtf8(item.name);
    outcome.End(std::move(reason));
    // The PDF is where rtfprint says it put it (the name planned, unless the folder changed
    // meanwhile); an item without PDF has none.
    if (!CountsAsConverted(outcome.status))
      outcome.pdf.clear();
    else if (!target.job->PdfPath().empty())
      outcome.pdf = target.job->PdfPath();
    if (target.outcomes) target.outcomes->ItemSaved(outcome);
  };

  const bool work_files = UsesWorkFiles(target.settings);
  if (work_files && item.scratch_summary && !WriteScratchFile(*item.scratch_summary)) {
    // The item ends before it is named: the default-name counters stay as they are.
    if (item.name.empty()) item.name = u"(no subject)";
    report("the temporary folder cannot be written");
    return;
  }
  if (item.name.empty()) {
    item.name = DefaultItemName(item.kind);
    outcome.default_name = true;
  }
  if (item.metadata.title.empty()) item.metadata.title = item.name;
  // A name of "." or ".." would give a hidden or odd file: it gets a safe one.
  item.name = ItemFileName(item.name, item.has_attachments);

  std::u16string attachment_folder;
  if (item.has_attachments) {
    attachment_folder = AttachmentFolderPath(target.output_folder, item.name);
    outcome.attachment_folder = ToDiskPath(attachment_folder);
  }
  // Where the files will go is told before any of them is made.
  outcome.name = Utf16ToUtf8(item.name);
  if (target.job) outcome.pdf = target.job->PdfPathFor(item.name);
  if (target.outcomes) target.outcomes->ItemStarting(outcome);

  if (!attachment_folder.empty()) {
    std::string error;
    if (MakeAttachmentFolder(attachment_folder, &error)) {
      outcome.attachments = SaveAttachments(context, document, attachment_folder, &outcome);
    } else {
      outcome.attachment_folder.clear();
      ReportAttachmentsNotSaved(document, error, outcome);
    }
  }

  std::string reason;
  try {
    reason =
        HandOff(target, WithOtherItems(document, item.kind, body), item, EmbeddedFiles(outcome.attachments));
  } catch (const std::exception& e) {
    reason = e.what();
  }
  if (work_files) DeleteWorkFiles();
  report(std::move(reason));
}

}  // namespace ostrel
