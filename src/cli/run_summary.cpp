#include "cli/run_summary.h"

#include <iomanip>

#include "cli/command_line_view.h"
#include "conversion/run_texts.h"
#include "naming/backslash_path.h"
#include "platform/os/text.h"

namespace ostrel::cli {

void PrintSummary(const RunResult& result, std::u16string_view completion_title,
                  std::u16string_view completion_folder, const SourceNames& names, long not_reached,
                  std::ostream& out) {
  for (const SourceStatus& s : result.sources) {
    out << Utf16ToUtf8(s.status) << " : " << Printable(names(s.path));
    if (!s.server.empty()) out << " (server " << Printable(s.server) << ")";
    if (!s.error.empty()) out << " - " << Printable(s.error);
    out << "\n";
  }
  out << Utf16ToUtf8(completion_title) << "\n"
      << Utf16ToUtf8(kCompletionText) << " " << Printable(completion_folder) << "\n";
  out << "Items converted: " << result.items_converted << "\n";
  if (result.items_already_converted > 0)
    out << "Items already converted: " << result.items_already_converted << "\n";
  out << "Items without PDF: " << result.unsaved_items.size() << "\n";
  for (const UnsavedItem& item : result.unsaved_items)
    out << "  " << Printable(Utf8ToUtf16(ToDiskPath(item.folder)) + item.name) << " - " << Printable(item.reason)
        << "\n";
  if (not_reached > 0) out << "Items not reached: " << not_reached << "\n";
  if (!result.skipped_folders.empty()) {
    out << "Folders skipped: " << result.skipped_folders.size() << "\n";
    for (const SkippedFolder& f : result.skipped_folders)
      out << "  " << Printable(f.folder) << " of " << Printable(names(f.source)) << " - " << Printable(f.reason) << "\n";
  }
  const double seconds = std::chrono::duration<double>(result.elapsed).count();
  out << "Time taken: " << std::fixed << std::setprecision(1) << seconds << " s\n";
}

}  // namespace ostrel::cli
