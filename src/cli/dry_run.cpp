/*
 * Prints the dry run: one pass over the census builds a JSON entry per source, holding an error
 * for an unreadable source or else its output folder and each folder's item count; the entries are
 * then dumped as one JSON object or read back into text lines.
 */
#include "cli/dry_run.h"

#include <nlohmann/json.hpp>

#include "naming/backslash_path.h"
#include "naming/folder_names.h"
#include "naming/output_folders.h"
#include "platform/os/control_text.h"
#include "platform/os/text.h"

namespace ostrel::cli {

namespace {

// Where a source's PDFs go: DIR/<SOURCE NAME> in a list run, DIR/ConvertedItems (or the
// folder being resumed) for chosen folders.
std::string OutputFolderOf(const RunInputs& inputs, const std::u16string& source) {
  // A list run names the output folder after the source; otherwise every source shares the run's
  // output folder name.
  const std::u16string name =
      inputs.source_mode == SourceMode::List ? ListRunOutputFolderName(source) : inputs.output_folder_name;
  std::string folder = ToDiskPath(OutputBaseFolder(inputs.destination_root, name));
  // A trailing "/" is dropped, but a lone "/" is kept.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string FolderName(const CensusFolder& folder) {
  std::u16string name = DisplayFolderName(folder.name);
  // A final backslash of the display name is dropped before printing.
  if (!name.empty() && name.back() == kBackslash) name.pop_back();
  return Utf16ToUtf8(name);
}

}  // namespace

void PrintDryRun(const RunCensus& census, const RunInputs& inputs, const SourceNames& names, bool json,
                 std::ostream& out) {
  nlohmann::json sources = nlohmann::json::array();
  long folders = 0;
  for (const CensusSource& source : census.sources) {
    nlohmann::json entry = {{"source", Utf16ToUtf8(names(source.path))}};
    const auto unreadable = inputs.unreadable_sources.find(source.path);
    if (unreadable != inputs.unreadable_sources.end()) {
      entry["error"] = Utf16ToUtf8(unreadable->second);
    } else {
      entry["output_folder"] = OutputFolderOf(inputs, source.path);
      entry["folders"] = nlohmann::json::array();
      for (const CensusFolder& folder : source.folders)
        entry["folders"].push_back({{"folder", FolderName(folder)}, {"items", folder.entries.size()}});
      // Only readable sources add to the folder total.
      folders += static_cast<long>(source.folders.size());
    }
    sources.push_back(std::move(entry));
  }
  if (json) {
    const nlohmann::json run = {{"sources", sources},
                                {"items", census.Items()},
                                {"destination", ToDiskPath(inputs.destination_root)}};
    // Indented by two spaces, non-ASCII left as is, and invalid UTF-8 replaced instead of
    // throwing.
    out << run.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return;
  }
  out << "Dry run: nothing is converted\n";
  for (const nlohmann::json& s : sources) {
    // In text mode names pass through Printable on output; the JSON carries them unchanged.
    out << "Source: " << Printable(s["source"].get<std::string>());
    if (s.contains("error")) {
      out << " - cannot be read: " << Printable(s["error"].get<std::string>()) << "\n";
      continue;
    }
    out << " -> " << Printable(s["output_folder"].get<std::string>()) << "\n";
    for (const nlohmann::json& f : s["folders"])
      out << "  " << Printable(f["folder"].get<std::string>()) << ": " << f["items"].get<long>()
          << " item(s)\n";
  }
  // Items is the census total; the folder count covers only the folders listed above.
  out << "Items: " << census.Items() << " in " << folders << " folder(s) of " << census.sources.size()
      << " source(s)\n"
      << "Destination: " << Printable(ToDiskPath(inputs.destination_root)) << "\n";
}

}  // namespace ostrel::cli
