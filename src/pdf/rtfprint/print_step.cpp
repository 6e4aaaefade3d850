#include "pdf/rtfprint/print_step.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "naming/backslash_path.h"
#include "pdf/jobfile/job_settings.h"
#include "platform/os/text.h"
#include "platform/richedit/rich_layout.h"
#include "platform/richedit/rtf_reader.h"
#include "platform/spooler/printer_dc.h"

namespace ostrel {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kMargin = kTwipsPerInch;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The item document as the rich text control loads it.
RichDocument LoadItemDocument(const PrintRequest& request) {
  const std::string bytes = ReadBytes(ToDiskPath(request.document_path));
  if (request.kind == 0) return LoadUtf16Text(bytes);
  auto document = ReadRtf(bytes);
  return document ? std::move(*document) : RichDocument();
}

// Inserts the header at the start; returns how many positions it took.
std::size_t InsertHeader(RichDocument& document, const std::u16string& header) {
  const std::size_t before = document.Length();
  if (header.substr(0, 5) == u"{\\rtf") {
    std::string bytes;
    for (char16_t c : header) bytes.push_back(static_cast<char>(c));  // single-byte text
    if (auto rtf = ReadRtf(bytes)) document.Insert(0, *rtf);
  } else if (!header.empty()) {
    document.InsertText(0, header);
  }
  return document.Length() - before;
}

// The paper the converter chose for this item, from the job settings file it wrote for the
// print chain ("-sPAPERSIZE="). The page is laid out on that paper; without a known choice the
// printer's own default page is used.
std::optional<spooler::DevMode> ChosenPaper() {
  JobArguments job;
  if (!ReadJobSettings(JobSettingsPath(), job)) return std::nullopt;
  constexpr std::string_view kPaperArg = "-sPAPERSIZE=";
  for (const std::string& arg : job.args) {
    if (arg.rfind(kPaperArg, 0) != 0) continue;
    const std::string name = arg.substr(kPaperArg.size());
    spooler::DevMode mode;
    if (name == "letter") mode.paper_size = spooler::kPaperLetter;
    else if (name == "a4") mode.paper_size = spooler::kPaperA4;
    else return std::nullopt;
    return mode;
  }
  return std::nullopt;
}

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool PrintItem(const PrintRequest& request, const std::u16string& header, std::u16string_view printer,
               std::chrono::milliseconds timeout, std::string* error) {
  std::string why;
  const std::optional<spooler::DevMode> paper = ChosenPaper();
  auto dc = spooler::PrinterDC::Create(printer, &why, paper ? &*paper : nullptr);
  if (!dc) return Fail(error, "the printer \"" + Utf16ToUtf8(printer) + "\" cannot be used: " + why);

  RichDocument document = LoadItemDocument(request);
  const std::size_t header_length = InsertHeader(document, header);
  if (request.kind == 0) {
    document.SetColor(header_length, document.Length(), RichColor{0, 0, 0});
    document.SetBold(header_length, document.Length(), false);
  }

  // The page counted in whole inches, with one inch of margin on every side.
  const int width = dc->PageWidth() / dc->Dpi() * kTwipsPerInch;
  const int height = dc->PageHeight() / dc->Dpi() * kTwipsPerInch;
  FormatRangeRequest range;
  range.rc_page = {0, 0, width, height};
  range.rc = {kMargin, kMargin, width - kMargin, height - kMargin};

  if (dc->StartDoc(u"(Untitled)") == 0) return Fail(error, "cannot start the print job: " + dc->LastError());
  RichLayout layout(document);
  const std::size_t length = document.Length();
  for (std::size_t next = 0;;) {
    if (!dc->StartPage()) return Fail(error, "cannot start a page: " + dc->LastError());
    range.start = next;
    const std::size_t after = layout.FormatRange(dc->Cairo(), dc->Dpi(), range);
    if (!dc->EndPage()) return Fail(error, "cannot finish a page: " + dc->LastError());
    // A page that placed nothing would repeat for ever; the layout never does that, but the
    // loop does not rely on it.
    if (after >= length || after <= next) break;
    next = after;
  }
  layout.Clear();
  if (dc->EndDoc() == 0) return Fail(error, "cannot print: " + dc->LastError());

  const auto result = dc->WaitForJob(timeout);
  if (!result)
    return Fail(error, "the print job did not finish within " +
                           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) +
                           " seconds");
  if (result->exit_code != 0)
    return Fail(error, "the printer's job runner ended with status " + std::to_string(result->exit_code));
  return true;
}

}  // namespace ostrel
