#include "pdf/direct/direct_engine.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "pdf/compose/item_document.h"
#include "pdf/compose/page_loop.h"
#include "pdf/compose/page_setup.h"
#include "pdf/compose/pdf_move.h"
#include "pdf/direct/pdf_pages.h"
#include "pdf/finish/pdf_finishing.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace ostrel {

namespace {

std::optional<std::string> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

// A new file for the PDF in the private work folder; its path, or empty with *error. It is
// created with the mode the umask gives (it keeps it when moved in place, as the print chain's
// PDFs do): the work folder, not the file, keeps it private meanwhile.
std::string NewTemporaryPdf(int& fd, std::string* error) {
  static std::atomic<unsigned> counter{0};
  const std::string prefix = WorkFolder() + "DirectPdf-" + std::to_string(::getpid()) + "-";
  for (;;) {
    const std::string path = prefix + std::to_string(counter++);
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return path;
    if (errno != EEXIST) break;
  }
  if (error) *error = "cannot create a temporary PDF in " + WorkFolder() + ": " + std::strerror(errno);
  return {};
}

// Writes the finished PDF to the temporary file at path.
bool WriteFinished(const std::string& pdf, const PdfFinishing& finishing, int fd, const std::string& path,
                   std::string* error) {
  if (finishing.Empty()) {
    const bool written = WriteAll(fd, pdf);
    if (::close(fd) != 0 || !written) {
      if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
    return true;
  }
  ::close(fd);
  return FinishPdf(pdf, finishing, path, error);
}

}  // namespace

std::optional<std::string> ProduceDirectPdf(const DirectRequest& request, std::string* error) {
  const RichDocument document = ComposeItemDocument(request.body, request.kind, JoinHeaderLines(request.header));
  const PaperSize paper = PaperOf(request.settings.paper_size).value_or(DefaultPaper());
  const PageGeometry geometry = PageGeometryOf(paper.width_pt, paper.height_pt, kPrinterDpi);

  PdfPages pages(paper, request.metadata, HasLinks(document));
  std::string why;
  if (PrintPages(document, geometry, pages, &why) == 0) return Fail(error, why);
  const std::optional<std::string> pdf = pages.Finish();
  if (!pdf) return Fail(error, pages.LastError());

  PdfFinishing finishing;
  finishing.protection = ProtectionOf(request.settings);
  if (request.settings.embed_attachments) finishing.attachments = request.attachments;

  try {
    int fd = -1;
    const std::string temp = NewTemporaryPdf(fd, error);
    if (temp.empty()) return std::nullopt;
    if (!WriteFinished(*pdf, finishing, fd, temp, error)) {
      ::unlink(temp.c_str());
      return std::nullopt;
    }
    auto moved = MovePdf(temp, PdfTarget(request.output_folder, request.pdf_name), error);
    if (!moved) ::unlink(temp.c_str());
    return moved;
  } catch (const PathError& e) {
    return Fail(error, e.what());
  }
}

}  // namespace ostrel
