/*
 * Checks, before any item is converted, that the destination lies outside every source folder and
 * that the print chain has its printer and Ghostscript. The first problem found is returned with
 * its exit status and a one-line remedy.
 */
#include "cli/preflight.h"

#include <sys/stat.h>

#include "pdf/gsdetect/ghostscript_registry.h"
#include "pdf/rtfprint/print_step.h"
#include "platform/os/exit_status.h"
#include "platform/os/install_layout.h"
#include "platform/spooler/spooler.h"

namespace ostrel::cli {

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Inside(const std::string& path, const std::string& folder) {
  // Only whole components count: /a/bc is not inside /a/b because the byte after the prefix is not
  // a slash, while every longer path starting with / is inside the root.
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            (folder == "/" || path[folder.size()] == '/'));
}

constexpr char kDirectRemedy[] =
    "or convert with --engine direct, which needs neither printer nor Ghostscript";

}  // namespace

std::optional<PreflightProblem> DestinationInsideSource(const std::string& dest,
                                                        const std::vector<std::string>& sources) {
  // Only sources that exist as folders are checked, since a file source cannot hold the
  // destination.
  for (const std::string& source : sources)
    if (IsFolder(source) && Inside(dest, source))
      return PreflightProblem{kExitUsage, "the destination " + dest + " is inside the source folder " +
                                              source + "; choose a destination outside it"};
  return std::nullopt;
}

std::optional<PreflightProblem> MissingForEngine(PdfEngine engine) {
  if (engine == PdfEngine::Direct) return std::nullopt;
  spooler::PrinterHandle printer;
  if (spooler::OpenPrinter(kPdfPrinterName, spooler::PrinterAccess::Use, printer) != kErrorSuccess)
    return PreflightProblem{kExitSetup,
                            "the printer \"Vantor PS Printer\" is not installed: set it up with " +
                                PrinterSetupCommand() + ", " + std::string(kDirectRemedy)};
  spooler::ClosePrinter(printer);
  // The printer is checked first and closed again at once; Ghostscript is looked for only when the
  // printer is present.
  if (!FindGhostscript().key_found)
    return PreflightProblem{kExitSetup,
                            "Ghostscript is not installed: install it (Debian: apt-get install "
                            "ghostscript), " +
                                std::string(kDirectRemedy)};
  return std::nullopt;
}

}  // namespace ostrel::cli
