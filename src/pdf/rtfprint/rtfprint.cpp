#include "pdf/rtfprint/rtfprint.h"

#include <unistd.h>

#include <ostream>

#include "pdf/compose/pdf_move.h"
#include "pdf/jobfile/job_settings.h"
#include "pdf/rtfprint/header_document_reader.h"
#include "pdf/rtfprint/pdf_check.h"
#include "pdf/rtfprint/print_command_reader.h"
#include "pdf/rtfprint/print_step.h"
#include "platform/os/control_text.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Messages quote paths built from item and folder names: their control characters are shown
// escaped.
int Failed(std::ostream& err, const std::string& why) {
  err << "rtfprint: " << Printable(why) << '\n';
  return kExitFailed;
}

int Print(const PrintRequest& request, std::ostream& out, std::ostream& err) {
  const std::string header_path = HeaderDocumentPath();
  std::u16string header;
  if (!ReadHeaderDocument(header_path, header))
    return Failed(err, "cannot read the header document " + header_path);

  // The job settings file goes as soon as the job runner has read it: the paper is read now.
  JobArguments job;
  const std::optional<spooler::DevMode> paper =
      ReadJobSettings(JobSettingsPath(), job) ? ChosenPaper(job) : std::nullopt;

  // A PDF left over from an earlier item must never be taken for this one.
  const std::string temp_pdf = TempPdfPath();
  ::unlink(temp_pdf.c_str());

  std::string error;
  if (!PrintItem(request, header, paper ? &*paper : nullptr, kPdfPrinterName, kPrintJobTimeout, &error))
    return Failed(err, error);
  // The job has ended only once the job runner has ended, so its PDF is complete by now or
  // will never be.
  if (!IsCompletePdf(temp_pdf))
    return Failed(err, "the print chain wrote no PDF (" + temp_pdf + " is missing or incomplete)");
  const std::optional<std::string> moved =
      MovePdf(temp_pdf, PdfTarget(request.output_folder, request.pdf_name), &error);
  if (!moved) return Failed(err, error);
  out << *moved << '\n' << std::flush;
  return 0;
}

}  // namespace

int RunRtfPrint(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (argc != 2) {
    err << "usage: rtfprint '<document path><output folder> PDF name kind '\n";
    return kExitUsage;
  }
  std::string why;
  const auto request = ParsePrintCommand(Utf8ToUtf16(argv[1]), &why);
  if (!request) {
    err << "rtfprint: " << Printable(why) << '\n';
    return kExitUsage;
  }
  try {
    return Print(*request, out, err);
  } catch (const PathError& e) {
    return Failed(err, e.what());
  }
}

}  // namespace ostrel
