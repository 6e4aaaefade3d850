#include "render/save_item.h"

#include <unistd.h>

#include "naming/default_names.h"
#include "naming/name_rules.h"
#include "pdf/job/pdf_job.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "render/attachments.h"
#include "render/work_files.h"

namespace ostrel {

namespace {

void Remove(const char* name) {
  try {
    ::unlink(WorkFilePath(name).c_str());
  } catch (const PathError&) {
  }
}

// The PDF hand-off of the body work file. Returns why no PDF arrived, or an empty text when
// it did.
std::string HandOff(const SaveTarget& target, const std::string& work_file, BodyKind kind,
                    const RenderedItem& item) {
  if (!target.job) return "no PDF job";
  if (::access(work_file.c_str(), F_OK) != 0) return "the body work file is missing";
  const PdfRequest request{Utf8ToUtf16(work_file), kind, item.header_text, item.header_form,
                           item.name, target.settings, {}};
  if (target.job->ProducePdf(request)) return {};
  return target.job->LastError().empty() ? "the print helper produced no PDF" : target.job->LastError();
}

}  // namespace

void SaveItem(const RenderContext& context, const LNDocument& document, const ItemBody& body,
              RenderedItem item, SaveTarget& target) {
  ItemOutcome outcome;
  outcome.kind = item.kind;
  outcome.output_folder = target.output_folder;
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
  // A name of "." or ".." would give a hidden or odd file: it gets a safe one.
  item.name = SafeNameComponent(item.name);

  if (item.has_attachments) {
    item.name = CleanName(item.name);
    const std::u16string folder = MakeAttachmentFolder(target.output_folder, item.name);
    if (!folder.empty()) SaveAttachments(context, document, folder);
  }

  const bool rtf = body.isRtf != 0;
  const char* work_name = rtf ? kRtfWorkFileName : kTextWorkFileName;
  const bool written = rtf ? WriteRtfWorkFile(body.rtfText) : WriteTextWorkFile(body.plainText);
  std::string reason;
  if (!written) {
    reason = "the body work file cannot be written";
  } else {
    try {
      reason = HandOff(target, WorkFilePath(work_name), rtf ? BodyKind::Rtf : BodyKind::Text, item);
    } catch (const std::exception& e) {
      reason = e.what();
    }
  }
  Remove(work_name);
  Remove(kScratchFileName);
  report(std::move(reason));
}

}  // namespace ostrel
