#include "pdf/rtfprint/rtfprint.h"

#include <unistd.h>

#include <ostream>

#include "pdf/finish/finishing_file.h"
#include "pdf/finish/pdf_finishing.h"
#include "pdf/finish/pdf_move.h"
#include "pdf/jobfile/job_settings.h"
#include "pdf/rtfprint/command_line.h"
#include "pdf/rtfprint/header_text.h"
#include "pdf/rtfprint/pdf_check.h"
#include "pdf/rtfprint/print_step.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Failed(std::ostream& err, const std::string& why) {
  err << "rtfprint: " << why << '\n';
  return kExitFailed;
}

std::string SingleByte(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(static_cast<char>(c));
  return out;
}

// What the converter asked beyond Ghostscript's PDF: AES-256 in place of Ghostscript's RC4
// (the same passwords and permissions, read from the job settings), attachments to embed.
PdfFinishing FinishingFor(const FinishingOrder& order, const JobArguments& job, std::string& password) {
  PdfFinishing finishing;
  finishing.attachments = order.attachments;
  if (const auto protection = ProtectionOf(job, order.method)) {
    password = SingleByte(protection->owner_password);
    if (order.method == EncryptionMethod::Aes256) finishing.protection = protection;
  }
  return finishing;
}

// Moves the temporary PDF to its target, finished first when the converter asked for it.
int PlacePdf(const PrintRequest& request, const std::string& temp_pdf, const PdfFinishing& finishing,
             const std::string& password, std::ostream& err) {
  std::string error;
  std::string source = temp_pdf;
  if (!finishing.Empty()) {
    source = temp_pdf + ".finished";
    const bool finished = FinishPdfFile(temp_pdf, password, finishing, source, &error);
    ::unlink(temp_pdf.c_str());
    if (!finished) return Failed(err, error);
  }
  if (!MovePdf(source, PdfTarget(request.output_folder, request.pdf_name), &error)) {
    ::unlink(source.c_str());
    return Failed(err, error);
  }
  return 0;
}

int Print(const PrintRequest& request, std::ostream& err) {
  const std::string header_path = HeaderDocumentPath();
  std::u16string header;
  if (!ReadHeaderDocument(header_path, header))
    return Failed(err, "cannot read the header document " + header_path);

  // The job settings file goes as soon as the job runner has read it: what the helper needs
  // of it (paper, passwords) is read now.
  JobArguments job;
  const bool have_job = ReadJobSettings(JobSettingsPath(), job);
  const std::optional<spooler::DevMode> paper = have_job ? ChosenPaper(job) : std::nullopt;
  std::string error;
  const auto order = ReadFinishingFile(FinishingFilePath(), &error);
  if (!order) return Failed(err, error);
  std::string password;
  const PdfFinishing finishing = FinishingFor(*order, job, password);

  // A PDF left over from an earlier item must never be taken for this one.
  const std::string temp_pdf = TempPdfPath();
  ::unlink(temp_pdf.c_str());

  if (!PrintItem(request, header, paper ? &*paper : nullptr, kPdfPrinterName, kPrintJobTimeout, &error))
    return Failed(err, error);
  // The job has ended only once the job runner has ended, so its PDF is complete by now or
  // will never be.
  if (!IsCompletePdf(temp_pdf))
    return Failed(err, "the print chain wrote no PDF (" + temp_pdf + " is missing or incomplete)");
  return PlacePdf(request, temp_pdf, finishing, password, err);
}

}  // namespace

int RunRtfPrint(int argc, const char* const* argv, std::ostream& err) {
  if (argc != 2) {
    err << "usage: rtfprint '<document path><output folder> PDF name kind '\n";
    return kExitUsage;
  }
  std::string why;
  const auto request = ParsePrintCommand(Utf8ToUtf16(argv[1]), &why);
  if (!request) {
    err << "rtfprint: " << why << '\n';
    return kExitUsage;
  }
  try {
    return Print(*request, err);
  } catch (const PathError& e) {
    return Failed(err, e.what());
  }
}

}  // namespace ostrel
