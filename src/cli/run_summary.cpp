#include "cli/run_summary.h"

#include <iomanip>

#include "cli/run_words.h"
#include "naming/backslash_path.h"
#include "platform/os/control_text.h"
#include "platform/os/text.h"

namespace ostrel::cli {

namespace {

// Names from the mail reach the terminal only through Printable.
std::string Path(const std::u16string& folder, const std::u16string& name) {
  return Printable(ToDiskPath(folder) + Utf16ToUtf8(name));
}

void PrintFolders(const char* title, const std::vector<SkippedFolder>& folders, const SourceNames& names,
                  std::ostream& out) {
  if (folders.empty()) return;
  out << title << folders.size() << "\n";
  for (const SkippedFolder& f : folders)
    out << "  " << Printable(f.folder) << " of " << Printable(names(f.source)) << " - " << Printable(f.reason)
        << "\n";
}

}  // namespace

void PrintSummary(const RunResult& result, const SourceNames& names, long not_reached, std::ostream& out) {
  for (const SourceStatus& s : result.sources) {
    out << SourceStateWord(s.status) << " : " << Printable(names(s.path));
    if (!s.server.empty()) out << " (server " << Printable(s.server) << ")";
    if (!s.error.empty()) out << " - " << Printable(s.error);
    out << "\n";
  }
  out << (result.stopped ? "Run stopped" : "Run complete") << "\n"
      << "Output folder: " << Printable(ToDiskPath(result.completion_folder)) << "\n";
  out << "Items converted: " << result.items_converted << "\n";
  if (result.items_already_converted > 0)
    out << "Items already converted: " << result.items_already_converted << "\n";
  if (!result.damaged_items.empty()) {
    out << "Items converted, but not whole: " << result.damaged_items.size() << "\n";
    for (const DamagedItem& item : result.damaged_items) {
      out << "  " << Path(item.folder, item.name) << " - ";
      for (std::size_t i = 0; i < item.damage.size(); ++i)
        out << (i ? "; " : "") << Printable(item.damage[i]);
      out << "\n";
    }
  }
  out << "Items without PDF: " << result.unsaved_items.size() << "\n";
  for (const UnsavedItem& item : result.unsaved_items)
    out << "  " << Path(item.folder, item.name) << " - " << Printable(item.reason) << "\n";
  if (not_reached > 0) out << "Items not reached: " << not_reached << "\n";
  PrintFolders("Folders skipped: ", result.skipped_folders, names, out);
  PrintFolders("Folders not read whole: ", result.incomplete_folders, names, out);
  long unfiled = 0;
  for (const SourceStatus& s : result.sources) unfiled += s.unfiled_documents;
  if (unfiled > 0) {
    out << "documents in no converted folder: " << unfiled;
    if (!result.unfiled_folder.empty()) out << " (converted into " << Printable(result.unfiled_folder) << ")";
    out << "\n";
  }
  const double seconds = std::chrono::duration<double>(result.elapsed).count();
  out << "Time taken: " << std::fixed << std::setprecision(1) << seconds << " s\n";
}

}  // namespace ostrel::cli
