#include "pdf/direct/direct_engine.h"

#include <fcntl.h>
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
#include "naming/backslash_path.h"
#include "platform/os/files.h"

namespace ostrel {

namespace {

std::optional<std::string> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

// A new file for the PDF beside target (a path on disk), with the mode a new file gets from
// the umask; a hidden name that no unique PDF name can take. Its path, or empty with *error.
std::string NewTemporaryPdf(const std::string& target, int& fd, std::string* error) {
  static std::atomic<unsigned long> counter{0};
  const std::string stem =
      target.substr(0, target.find_last_of('/') + 1) + ".ostrel-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = stem + std::to_string(counter++) + ".part";
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return path;
    if (errno != EEXIST) break;
  }
  if (error) *error = "cannot create a temporary PDF beside " + target + ": " + std::strerror(errno);
  return {};
}

// Writes the finished PDF beside target under a temporary name; that name, or empty with
// *error and no file left behind.
std::string WriteTemporary(const std::string& pdf, const PdfFinishing& finishing, const std::string& target,
                           std::string* error) {
  int fd = -1;
  std::string path = NewTemporaryPdf(target, fd, error);
  if (path.empty()) return {};
  if (finishing.Empty()) {
    const bool written = WriteAll(fd, pdf);
    const int err = errno;
    if (::close(fd) == 0 && written) return path;
    if (error) *error = "cannot write " + path + ": " + std::strerror(written ? errno : err);
  } else {
    ::close(fd);
    if (FinishPdf(pdf, finishing, path, error)) return path;
  }
  ::unlink(path.c_str());
  return {};
}

}  // namespace

std::optional<std::string> ProduceDirectPdf(const DirectRequest& request, std::string& buffer,
                                            std::string* error) {
  const RichDocument document =
      ComposeItemDocument(request.body, request.kind, JoinHeaderLines(request.header));
  const PaperSize paper = PaperOf(request.settings.paper_size).value_or(DefaultPaper());
  const PageGeometry geometry = PageGeometryOf(paper.width_pt, paper.height_pt, kPrinterDpi);

  PdfPages pages(paper, request.metadata, HasLinks(document), buffer);
  std::string why;
  if (PrintPages(document, geometry, pages, &why) == 0) return Fail(error, why);
  if (!pages.Finish()) return Fail(error, pages.LastError());

  PdfFinishing finishing;
  finishing.protection = ProtectionOf(request.settings);
  if (request.settings.embed_attachments) finishing.attachments = request.attachments;

  const std::u16string target = PdfTarget(request.output_folder, request.pdf_name);
  const std::string temp = WriteTemporary(buffer, finishing, ToDiskPath(target), error);
  if (temp.empty()) return std::nullopt;
  std::optional<std::string> moved = MovePdf(temp, target, error);
  if (!moved) ::unlink(temp.c_str());
  return moved;
}

}  // namespace ostrel
