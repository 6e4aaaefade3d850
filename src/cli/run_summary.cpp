#include "cli/run_summary.h"

#include <iomanip>

#include "conversion/run_texts.h"
#include "naming/backslash_path.h"
#include "platform/os/text.h"

namespace ostrel::cli {

void PrintSummary(const RunResult& result, std::u16string_view completion_title,
                  std::u16string_view completion_folder, std::ostream& out) {
  for (const SourceStatus& s : result.sources) {
    out << Utf16ToUtf8(s.status) << " : " << Utf16ToUtf8(s.path);
    if (!s.server.empty()) out << " (server " << Utf16ToUtf8(s.server) << ")";
    if (!s.error.empty()) out << " - " << Utf16ToUtf8(s.error);
    out << "\n";
  }
  out << Utf16ToUtf8(completion_title) << "\n"
      << Utf16ToUtf8(kCompletionText) << " " << Utf16ToUtf8(completion_folder) << "\n";
  out << "Items converted: " << result.items_converted << "\n";
  out << "Items without PDF: " << result.unsaved_items.size() << "\n";
  for (const UnsavedItem& item : result.unsaved_items)
    out << "  " << ToDiskPath(item.folder) << Utf16ToUtf8(item.name) << " - " << item.reason << "\n";
  if (!result.skipped_folders.empty()) {
    out << "Folders skipped: " << result.skipped_folders.size() << "\n";
    for (const SkippedFolder& f : result.skipped_folders)
      out << "  " << Utf16ToUtf8(f.folder) << " of " << Utf16ToUtf8(f.source) << " - " << f.reason << "\n";
  }
  const double seconds = std::chrono::duration<double>(result.elapsed).count();
  out << "Time taken: " << std::fixed << std::setprecision(1) << seconds << " s\n";
}

}  // namespace ostrel::cli
