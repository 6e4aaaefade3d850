/*
 * Builds the terminal's import callbacks; each captures err by reference, so the stream must
 * outlive the returned report.
 */
#include "cli/import_report.h"

#include "platform/os/control_text.h"

namespace ostrel::cli {

ImportReport TerminalImportReport(std::ostream& err, bool quiet) {
  ImportReport report;
  report.damaged = [&err](const std::string& message) {
    err << "ostrelconv: damaged item: " << message << "\n";
  };
  report.conflict = [&err](const std::string& message) {
    err << "ostrelconv: conflict copy: " << message << "\n";
  };
  report.failed = [&err](const std::string& source, const std::string& error) {
    err << "ostrelconv: cannot import " << Printable(source) << ": " << Printable(error) << "\n";
  };
  // Quiet returns before file_started and imported are set, leaving them empty.
  if (quiet) return report;
  report.file_started = [&err](const std::string& file, std::size_t index, std::size_t files) {
    // index counts from zero, so the first of three files shows "1 of 3".
    err << "Importing " << Printable(file) << " (" << index + 1 << " of " << files << ")\n";
  };
  report.imported = [&err](const std::string& source, const dxl::DxlImportSummary& summary) {
    err << "Imported " << summary.documents << " documents from " << Printable(source) << ", "
        << summary.damagedItems << " items marked damaged\n";
  };
  return report;
}

}  // namespace ostrel::cli
