/*
 * Prints the end of a run from one RunResult in two forms: text lines, or one JSON object for
 * --json. Both show each source through names, so the user's own naming appears, and both add up
 * unfiled_documents over the sources. Both name the output folder only when OutputFolderExists
 * finds a directory there. The text form prints some lines only when their count is nonzero, while
 * the JSON form always carries every field. Mail text is escaped by Printable in the text form,
 * and by the replace handler of dump in JSON.
 */
#include "cli/run_summary.h"

#include <sys/stat.h>

#include <iomanip>

#include <nlohmann/json.hpp>

#include "cli/run_words.h"
#include "naming/backslash_path.h"
#include "platform/os/control_text.h"
#include "platform/os/text.h"

namespace ostrel::cli {

namespace {

// Names from the mail reach the terminal only through Printable.
std::string Path(const std::u16string& folder, const std::u16string& name) {
  // Printable is applied to the whole joined path, not just the name from the mail.
  return Printable(ToDiskPath(folder) + Utf16ToUtf8(name));
}

void PrintFolders(const char* title, const std::vector<SkippedFolder>& folders, const SourceNames& names,
                  std::ostream& out) {
  // With no folders, nothing is printed, not even the title.
  if (folders.empty()) return;
  // The title carries its own ": ", giving for example "Folders skipped: 2".
  out << title << folders.size() << "\n";
  for (const SkippedFolder& f : folders)
    out << "  " << Printable(f.folder) << " of " << Printable(names(f.source)) << " - " << Printable(f.reason)
        << "\n";
}

bool OutputFolderExists(const RunResult& result) {
  struct stat st {};
  // An empty completion_folder returns false before stat runs, and a path that exists but is not a
  // directory also counts as absent.
  return !result.completion_folder.empty() &&
         ::stat(ToDiskPath(result.completion_folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only the three ended states get a word of their own; Pending, Reading and Converting all show as
// "not reached".
const char* StateName(SourceState state) {
  switch (state) {
    case SourceState::Completed: return "completed";
    case SourceState::Failed: return "failed";
    case SourceState::Cancelled: return "cancelled";
    case SourceState::Pending:
    case SourceState::Reading:
    case SourceState::Converting: break;
  }
  return "not reached";
}

nlohmann::json FoldersJson(const std::vector<SkippedFolder>& folders, const SourceNames& names) {
  // Starting from array() makes an empty list dump as [] rather than null.
  nlohmann::json list = nlohmann::json::array();
  for (const SkippedFolder& f : folders)
    list.push_back(
        {{"source", Utf16ToUtf8(names(f.source))}, {"folder", Utf16ToUtf8(f.folder)}, {"reason", f.reason}});
  return list;
}

}  // namespace

void PrintSummaryJson(const RunResult& result, const SourceNames& names, long not_reached,
                      std::uint64_t import_damaged, std::ostream& out) {
  // An empty array here too, so a run with no sources gives "sources": [] and not null.
  nlohmann::json sources = nlohmann::json::array();
  long unfiled = 0;
  for (const SourceStatus& s : result.sources) {
    sources.push_back({{"source", Utf16ToUtf8(names(s.path))},
                       {"server", Utf16ToUtf8(s.server)},
                       {"status", StateName(s.status)},
                       {"error", Utf16ToUtf8(s.error)}});
    unfiled += s.unfiled_documents;
  }
  nlohmann::json not_whole = nlohmann::json::array();
  for (const DamagedItem& item : result.damaged_items)
    not_whole.push_back(
        {{"pdf", ToDiskPath(item.folder) + Utf16ToUtf8(item.name)}, {"missing", item.damage}});
  nlohmann::json without_pdf = nlohmann::json::array();
  for (const UnsavedItem& item : result.unsaved_items)
    without_pdf.push_back(
        {{"item", ToDiskPath(item.folder) + Utf16ToUtf8(item.name)}, {"reason", item.reason}});
  // Unlike the text form, every key is present, even when its count is zero or its list is empty.
  nlohmann::json summary = {
      {"sources", sources},
      {"stopped", result.stopped},
      {"output_folder", OutputFolderExists(result) ? nlohmann::json(ToDiskPath(result.completion_folder))
                                                   : nlohmann::json(nullptr)},
      {"items_converted", result.items_converted},
      {"items_already_converted", result.items_already_converted},
      {"items_not_whole", not_whole},
      {"items_without_pdf", without_pdf},
      {"items_not_reached", not_reached},
      {"items_marked_damaged_by_import", import_damaged},
      {"folders_skipped", FoldersJson(result.skipped_folders, names)},
      {"folders_not_read_whole", FoldersJson(result.incomplete_folders, names)},
      {"documents_in_no_converted_folder", unfiled},
      {"unfiled_folder", Utf16ToUtf8(result.unfiled_folder)},
      {"seconds", std::chrono::duration<double>(result.elapsed).count()}};
  // Text from the mail may hold bytes that are not UTF-8: replaced, never fatal.
  out << summary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

void PrintSummary(const RunResult& result, const SourceNames& names, long not_reached, std::ostream& out) {
  for (const SourceStatus& s : result.sources) {
    out << SourceStateWord(s.status) << " : " << Printable(names(s.path));
    if (!s.server.empty()) out << " (server " << Printable(s.server) << ")";
    if (!s.error.empty()) out << " - " << Printable(s.error);
    out << "\n";
  }
  // Depends only on result.stopped; a run whose sources failed still says "Run complete".
  out << (result.stopped ? "Run stopped" : "Run complete") << "\n";
  // Only a folder the run wrote into is named: a run that saved nothing claims no location.
  if (OutputFolderExists(result))
    out << "Output folder: " << Printable(ToDiskPath(result.completion_folder)) << "\n";
  out << "Items converted: " << result.items_converted << "\n";
  if (result.items_already_converted > 0)
    out << "Items already converted: " << result.items_already_converted << "\n";
  if (!result.damaged_items.empty()) {
    out << "Items converted, but not whole: " << result.damaged_items.size() << "\n";
    for (const DamagedItem& item : result.damaged_items) {
      out << "  " << Path(item.folder, item.name) << " - ";
      // Damage {"a", "b"} prints as "a; b".
      for (std::size_t i = 0; i < item.damage.size(); ++i)
        out << (i ? "; " : "") << Printable(item.damage[i]);
      out << "\n";
    }
  }
  // Always printed, even at 0, unlike the lines for not reached or already converted.
  out << "Items without PDF: " << result.unsaved_items.size() << "\n";
  for (const UnsavedItem& item : result.unsaved_items)
    out << "  " << Path(item.folder, item.name) << " - " << Printable(item.reason) << "\n";
  if (not_reached > 0) out << "Items not reached: " << not_reached << "\n";
  PrintFolders("Folders skipped: ", result.skipped_folders, names, out);
  PrintFolders("Folders not read whole: ", result.incomplete_folders, names, out);
  long unfiled = 0;
  for (const SourceStatus& s : result.sources) unfiled += s.unfiled_documents;
  if (unfiled > 0) {
    out << "Documents in no converted folder: " << unfiled;
    // The destination of the unfiled documents is named only when unfiled_folder is set.
    if (!result.unfiled_folder.empty()) out << " (converted into " << Printable(result.unfiled_folder) << ")";
    out << "\n";
  }
  const double seconds = std::chrono::duration<double>(result.elapsed).count();
  // std::fixed and the precision stay set on out afterwards. 12.345 s prints as "12.3 s", and 0.04
  // s as "0.0 s".
  out << "Time taken: " << std::fixed << std::setprecision(1) << seconds << " s\n";
}

}  // namespace ostrel::cli
