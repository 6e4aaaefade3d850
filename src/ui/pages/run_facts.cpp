/*
 * Builds the completion dialog's fact lines from a run's result. Failed sources come first. Then
 * come the counts of converted, already converted, damaged and unsaved items, each item on its own
 * indented line, and the items not reached. The skipped and incompletely read folders and the
 * documents in no converted folder follow. Each text from the result passes through Printable
 * before it is shown, and source paths go through named first.
 */
#include "ui/pages/run_facts.h"

#include "naming/backslash_path.h"
#include "platform/os/control_text.h"
#include "platform/os/text.h"
#include "ui/pages/run_wording.h"

namespace ostrel::ui {

namespace {

// UTF-16 and UTF-8 text both end as UTF-16 after Printable.
std::u16string Shown(std::u16string_view text) { return Utf8ToUtf16(Printable(text)); }
std::u16string Shown(std::string_view utf8) { return Utf8ToUtf16(Printable(utf8)); }

// Appends n in decimal: Count(u"Items converted: ", 12) gives "Items converted: 12".
std::u16string Count(std::u16string_view title, std::size_t n) {
  return std::u16string(title) + Utf8ToUtf16(std::to_string(n));
}

// The item's PDF path below the output folders, as on disk.
std::u16string ItemPath(const std::u16string& folder, const std::u16string& name) {
  // The folder is put into disk form and the name appended as UTF-8, and then the whole path is
  // escaped at once.
  return Utf8ToUtf16(Printable(ToDiskPath(folder) + Utf16ToUtf8(name)));
}

std::u16string Reasons(const std::vector<std::string>& reasons) {
  std::u16string joined;
  // Reasons are joined with "; " between them: {"a", "b"} gives "a; b", and an empty list gives an
  // empty string.
  for (const std::string& reason : reasons) joined += (joined.empty() ? u"" : u"; ") + Shown(reason);
  return joined;
}

}  // namespace

std::vector<std::u16string> RunFactLines(const RunResult& result, long not_reached,
                                         const std::function<std::u16string(const std::u16string&)>& named) {
  std::vector<std::u16string> lines;
  for (const SourceStatus& s : result.sources) {
    // Only failed sources get a line here.
    if (s.status != SourceState::Failed) continue;
    std::u16string line = std::u16string(StatusText(s.status)) + u" : " + Shown(named(s.path));
    if (!s.server.empty()) line += u" (server " + Shown(s.server) + u")";
    if (!s.error.empty()) line += u" - " + Shown(s.error);
    lines.push_back(std::move(line));
  }
  // The converted count always appears, even at 0. The already-converted count appears only when
  // it is above zero.
  lines.push_back(Count(u"Items converted: ", static_cast<std::size_t>(result.items_converted)));
  if (result.items_already_converted > 0)
    lines.push_back(
        Count(u"Items already converted: ", static_cast<std::size_t>(result.items_already_converted)));
  if (!result.damaged_items.empty()) {
    lines.push_back(Count(u"Items converted, but not whole: ", result.damaged_items.size()));
    for (const DamagedItem& item : result.damaged_items)
      lines.push_back(u"  " + ItemPath(item.folder, item.name) + u" - " + Reasons(item.damage));
  }
  // The items-without-PDF count is listed even at 0, unlike the damaged items.
  lines.push_back(Count(u"Items without PDF: ", result.unsaved_items.size()));
  for (const UnsavedItem& item : result.unsaved_items)
    lines.push_back(u"  " + ItemPath(item.folder, item.name) + u" - " + Shown(item.reason));
  // The not-reached line appears only for a positive count.
  if (not_reached > 0) lines.push_back(Count(u"Items not reached: ", static_cast<std::size_t>(not_reached)));
  // One loop serves both folder lists, pairing each title with a pointer to its vector. An empty
  // list gives no lines at all.
  for (const auto& [title, folders] : {std::pair{u"Folders skipped: ", &result.skipped_folders},
                                       std::pair{u"Folders not read whole: ", &result.incomplete_folders}}) {
    if (folders->empty()) continue;
    lines.push_back(Count(title, folders->size()));
    for (const SkippedFolder& f : *folders)
      lines.push_back(u"  " + Shown(f.folder) + u" of " + Shown(named(f.source)) + u" - " + Shown(f.reason));
  }
  long unfiled = 0;
  // Unfiled documents are summed over all sources: sources with 3 and 4 give one line of 7.
  for (const SourceStatus& s : result.sources) unfiled += s.unfiled_documents;
  if (unfiled > 0) {
    std::u16string line = Count(u"Documents in no converted folder: ", static_cast<std::size_t>(unfiled));
    if (!result.unfiled_folder.empty()) line += u" (converted into " + Shown(result.unfiled_folder) + u")";
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ostrel::ui
