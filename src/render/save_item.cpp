#include "render/save_item.h"

#include "naming/default_names.h"
#include "naming/name_rules.h"
#include "pdf/job/pdf_job.h"
#include "platform/notesapi/import_damage.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "render/attachments.h"
#include "render/item_reader.h"
#include "render/work_files.h"

namespace ostrel {

namespace {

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
  ItemOutcome outcome;
  outcome.kind = item.kind;
  outcome.output_folder = target.output_folder;
  if (body.damaged) outcome.damage.emplace_back(kDamagedBody);
  for (const std::u16string& note : ReadItemTexts(document, W(kImportDamagedItem)))
    outcome.damage.push_back(std::string(kImportedDamaged) + Utf16ToUtf8(note));
  auto report = [&](std::string reason) {
    outcome.name = item.name;
    outcome.pdf_produced = reason.empty();
    outcome.reason = std::move(reason);
    if (target.outcomes) target.outcomes->ItemSaved(outcome);
  };

  if (item.scratch_summary && !WriteScratchFile(*item.scratch_summary)) {
    // The item ends before it is named: the default-name counters stay as they are.
    if (item.name.empty()) item.name = u"(no subject)";
    report("the temporary folder cannot be written");
    return;
  }
  if (item.name.empty()) item.name = DefaultItemName(item.kind);
  if (item.metadata.title.empty()) item.metadata.title = item.name;
  // A name of "." or ".." would give a hidden or odd file: it gets a safe one.
  item.name = SafeNameComponent(item.name);

  std::vector<EmbeddedFile> attachments;
  if (item.has_attachments) {
    item.name = CleanName(item.name);
    std::string error;
    const std::u16string folder = MakeAttachmentFolder(target.output_folder, item.name, &error);
    if (folder.empty()) ReportAttachmentsNotSaved(document, error, outcome);
    else attachments = SaveAttachments(context, document, folder, &outcome);
  }

  std::string reason;
  try {
    reason = HandOff(target, body, item, std::move(attachments));
  } catch (const std::exception& e) {
    reason = e.what();
  }
  DeleteWorkFiles();
  report(std::move(reason));
}

}  // namespace ostrel
