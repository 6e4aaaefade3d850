/*
 * Runs one PDF conversion per request, either with the direct engine or through the print chain.
 * The chain locates Ghostscript, writes a job settings file and a header document, then spawns the
 * external rtfprint helper and waits for it. PdfJob keeps the last error, the produced PDF's path,
 * the output folder and a reusable PDF buffer across items. ProducePdf is the entry point: it
 * clears the previous path and dispatches on the settings' engine.
 */
#include "pdf/job/pdf_job.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "naming/backslash_path.h"
#include "naming/name_rules.h"
#include "naming/pdf_target.h"
#include "pdf/direct/direct_engine.h"
#include "pdf/job/chain_finishing.h"
#include "pdf/job/ghostscript_check.h"
#include "pdf/job/header_document.h"
#include "pdf/job/print_command.h"
#include "pdf/jobfile/document_info.h"
#include "pdf/jobfile/job_settings.h"
#include "platform/os/paths.h"
#include "platform/os/install_layout.h"
#include "platform/os/process.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

constexpr char kHeaderDocumentName[] = "Element.rtf";
constexpr char kHelperErrorName[] = "rtfprint.err";
constexpr char kHelperOutputName[] = "rtfprint.out";
// 8 << 20 is 8,388,608 bytes; a buffer that has grown beyond this is released after its item.
constexpr std::size_t kKeptPdfBufferBytes = 8 << 20;

std::string DefaultHelperPath() {
  // A non-empty OSTREL_RTFPRINT environment variable overrides the helper's installed location.
  if (const char* path = std::getenv("OSTREL_RTFPRINT"); path && *path) return path;
  return HelperProgram("rtfprint");
}

// The path function itself may throw PathError, which is swallowed so that cleanup never aborts
// the job; unlink failures are ignored too.
void RemoveWorkFile(std::string (*path)()) {
  try {
    ::unlink(path().c_str());
  } catch (const PathError&) {
  }
}

// Strips trailing CR, LF and blanks, so a path the helper printed followed by CR LF comes back
// bare.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// What the helper wrote to a file of its (the file is removed): its standard error for the
// failure report, its standard output for the PDF's final path.
std::string ReadHelperFile(const std::string& path) {
  // A missing file reads as empty, so a helper that wrote nothing yields an empty string.
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(path.c_str());
  return Trimmed(text);
}

}  // namespace

PdfJob::PdfJob(UserDialogs& dialogs) : dialogs_(dialogs), helper_path_(DefaultHelperPath()) {}

bool PdfJob::PrepareJob(const PdfSettings& settings) {
  last_error_.clear();
  // ghostscript_ keeps the installation from an earlier item when this search finds a key but no
  // usable version.
  if (!DetectGhostscript(dialogs_, ghostscript_)) {
    last_error_ = "Ghostscript is not installed";
    return false;
  }
  JobSettings job;
  job.library_path = ghostscript_.dll;
  job.library_dirs = ghostscript_.lib;
  job.pdf = ChainJobSettings(settings);  // no password ever reaches the file
  try {
    std::string error;
    if (WriteJobSettings(job, &error)) return true;
    last_error_ = "cannot write the job settings file: " + error;
  } catch (const PathError& e) {
    last_error_ = e.what();
  }
  return false;
}

std::string PdfJob::PdfPathFor(std::u16string_view pdf_name) const {
  // The output folder and the name exactly as the print command hands them to rtfprint.
  return ToDiskPath(UniquePdfPath(output_folder_, PdfNameField(pdf_name)));
}

bool PdfJob::ProducePdf(const PdfRequest& request) {
  pdf_path_.clear();
  return request.settings.engine == PdfEngine::Direct ? ProduceDirect(request) : ProduceThroughChain(request);
}

bool PdfJob::ProduceDirect(const PdfRequest& request) {
  last_error_.clear();
  DirectRequest direct;
  direct.body = request.body;
  direct.kind = static_cast<int>(request.body_kind);
  direct.header = ComposeHeaderDocument(request.header_text, request.header_form);
  direct.output_folder = output_folder_;
  direct.pdf_name = PdfNameField(request.pdf_name);  // the name the print helper is given
  direct.settings = request.settings;
  direct.metadata = request.metadata;
  direct.attachments = request.attachments;
  const std::optional<std::string> path = ProduceDirectPdf(direct, pdf_buffer_, &last_error_);
  // The buffer of an unusually large PDF is not kept for the items after it.
  if (pdf_buffer_.capacity() > kKeptPdfBufferBytes) std::string().swap(pdf_buffer_);
  if (path) pdf_path_ = *path;
  return path.has_value();
}

bool PdfJob::ProduceThroughChain(const PdfRequest& request) {
  if (!PrepareJob(request.settings)) return false;
  bool done = false;
  const PdfFinishing finishing = ChainFinishing(request.settings, request.attachments);
  std::string staging;
  try {
    if (finishing.Empty()) {
      // With nothing to add, the helper writes straight into the output folder, and its reported
      // path becomes pdf_path_.
      done = RunHelper(request, output_folder_);
    } else {
      // Otherwise the helper writes into staging, and the pdf_path_ that RunHelper sets is
      // replaced by the final path after finishing and moving.
      staging = MakeStagingFolder();
      done = RunHelper(request, Utf8ToUtf16(staging));
      if (done) {
        const auto path = FinishStagedPdf(
            staging, finishing, PdfTarget(output_folder_, PdfNameField(request.pdf_name)), &last_error_);
        done = path.has_value();
        pdf_path_ = path.value_or(std::string());
      }
    }
  } catch (const PathError& e) {
    last_error_ = e.what();
  }
  // The job settings file is of this job only: it goes as soon as the helper has ended.
  RemoveWorkFile(JobSettingsPath);
  // Cleanup runs whether the helper succeeded, failed or a PathError was caught; the staging
  // folder goes with any PDF still in it.
  RemoveWorkFile(DocumentInfoPath);
  if (!staging.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(staging, ec);
  }
  return done;
}

bool PdfJob::RunHelper(const PdfRequest& request, const std::u16string& output_folder) {
  // Any old header document is removed before writing, so a failed write cannot leave a previous
  // item's header for the helper.
  const std::string header_path = TempFolder() + kHeaderDocumentName;
  ::unlink(header_path.c_str());
  if (!WriteSingleByteFile(header_path, ComposeHeaderDocument(request.header_text, request.header_form))) {
    last_error_ = "cannot create the header document " + header_path;
    return false;
  }
  // On failure, WriteDocumentInfo fills last_error_ itself.
  if (!WriteDocumentInfo(request.metadata, DocumentInfoPath(), &last_error_)) return false;
  const std::string error_path = TempFolder() + kHelperErrorName;
  // Old helper output files are deleted, so stale text is never read back as this run's path or
  // error.
  const std::string output_path = TempFolder() + kHelperOutputName;
  ::unlink(error_path.c_str());
  ::unlink(output_path.c_str());
  SpawnOptions options;
  options.stderr_path = error_path;
  options.stdout_path = output_path;
  const std::u16string line =
      BuildPrintCommand(request.document_path, output_folder, request.pdf_name, request.body_kind);
  std::string error;
  // The whole print command is passed as a single argument.
  auto helper = Process::Start(helper_path_, {Utf16ToUtf8(line)}, options, &error);
  if (!helper) {
    last_error_ = error;
    return false;
  }
  const int status = helper->Wait();
  // Both files are read, and so deleted, before the status is looked at.
  const std::string message = ReadHelperFile(error_path);
  const std::string moved_to = ReadHelperFile(output_path);
  if (status == 0) {
    // The helper's trimmed standard output is taken as the PDF's final path.
    pdf_path_ = moved_to;
    return true;
  }
  last_error_ =
      "rtfprint ended with status " + std::to_string(status) + (message.empty() ? "" : ": " + message);
  return false;
}

}  // namespace ostrel
