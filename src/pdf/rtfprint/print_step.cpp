/*
 * Prints one item through the printer device context. ChosenPaper turns the job settings' paper
 * argument into a device mode. PrintItem opens the printer with that mode, composes the document
 * from the file's raw bytes and the header, and lays the pages out through the PrinterPages
 * adapter. It then waits for the spooled job's exit code. Each failure stops the sequence and
 * returns false with a message.
 */
#include "pdf/rtfprint/print_step.h"

#include <fstream>
#include <iterator>

#include "naming/backslash_path.h"
#include "pdf/compose/item_document.h"
#include "pdf/compose/page_loop.h"
#include "platform/os/text.h"
#include "platform/spooler/printer_dc.h"

namespace ostrel {

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string instead of an error.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The printer device context as the page loop's surface: device pixels as user units.
class PrinterPages : public PageSurface {
 public:
  explicit PrinterPages(spooler::PrinterDC& dc) : dc_(dc) {}
  // A page that cannot be started gives nullptr to the page loop.
  cairo_t* StartPage() override { return dc_.StartPage() ? dc_.Cairo() : nullptr; }
  double UnitsPerInch() const override { return dc_.Dpi(); }
  void MarkLinks(const std::vector<LinkArea>& links) override {
    for (const LinkArea& link : links) dc_.MarkLink(link.x0, link.y0, link.x1, link.y1, link.uri);
  }
  bool EndPage() override { return dc_.EndPage(); }
  void NameGlyphs(const std::map<std::string, std::u16string>& texts) override { dc_.NameGlyphs(texts); }
  std::string LastError() const override { return dc_.LastError(); }

 private:
  spooler::PrinterDC& dc_;
};

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

std::optional<spooler::DevMode> ChosenPaper(const JobArguments& job) {
  constexpr std::string_view kPaperArg = "-sPAPERSIZE=";
  for (const std::string& arg : job.args) {
    // rfind at position 0 only matches at the start, so this is a prefix test.
    if (arg.rfind(kPaperArg, 0) != 0) continue;
    const std::string name = arg.substr(kPaperArg.size());
    spooler::DevMode mode;
    // Only the first paper argument counts; an unknown name gives nullopt even when a later
    // argument names a known paper.
    if (name == "letter")
      mode.paper_size = spooler::kPaperLetter;
    else if (name == "a4")
      mode.paper_size = spooler::kPaperA4;
    else
      return std::nullopt;
    return mode;
  }
  return std::nullopt;
}

bool PrintItem(const PrintRequest& request, const std::u16string& header, const spooler::DevMode* paper,
               std::u16string_view printer, std::chrono::milliseconds timeout, std::string* error) {
  std::string why;
  auto dc = spooler::PrinterDC::Create(printer, &why, paper);
  if (!dc) return Fail(error, "the printer \"" + Utf16ToUtf8(printer) + "\" cannot be used: " + why);

  const RichDocument document =
      ComposeItemDocument(ReadBytes(ToDiskPath(request.document_path)), request.kind, header);
  // The geometry comes from the device's own page size and resolution, so the layout follows the
  // paper the printer actually opened with.
  const PageGeometry geometry = PageGeometryOf(dc->PageWidthPoints(), dc->PageHeightPoints(), dc->Dpi());

  // StartDoc must succeed before any page is drawn; a return of 0 means failure.
  if (dc->StartDoc(u"(Untitled)") == 0) return Fail(error, "cannot start the print job: " + dc->LastError());
  PrinterPages pages(*dc);
  if (PrintPages(document, geometry, pages, &why) == 0) {
    // The document is aborted so that a half-laid-out job is not sent to the printer.
    dc->AbortDoc();
    return Fail(error, why);
  }
  if (dc->EndDoc() == 0) return Fail(error, "cannot print: " + dc->LastError());

  // No result means the timeout passed. For example, the 300-second kPrintJobTimeout is reported
  // as "300 seconds".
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
