// DXL exports named as sources of a conversion (a .dxl or .xml file, or a folder of them; see
// docs/dxl-import.md): each is imported before the run into a mailbox of its own in a private
// folder, and the run reads that mailbox. The mailbox is named after the source, so its output
// folder is too (jdoe.dxl gives DIR/JDOE). The mailboxes go with this object, after the run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dxlimport/imported_mailbox.h"
#include "platform/os/paths.h"

namespace ostrel {

// What the imports tell the front end; any of them may be left empty.
struct ImportReport {
  // The import of one export file starts: its path, its index from 0 and the source's files.
  std::function<void(const std::string& file, std::size_t index, std::size_t files)> file_started;
  // An item stored marked damaged, as dxl::DxlImportOptions::damaged words it.
  std::function<void(const std::string& message)> damaged;
  // A document kept as a conflict copy, as dxl::DxlImportOptions::conflict words it.
  std::function<void(const std::string& message)> conflict;
  std::function<void(const std::string& source, const dxl::DxlImportSummary& summary)> imported;
  std::function<void(const std::string& source, const std::string& error)> failed;
};

class ImportedSources {
 public:
  // folder: an existing private folder for the mailboxes (the run folder the caller holds);
  // empty: a private run folder of this object's own, made at the first import. stop, when
  // given, is polled while reading: once set, the import in hand fails.
  explicit ImportedSources(ImportReport report, std::string folder = {},
                           const std::atomic<bool>* stop = nullptr);
  ~ImportedSources();
  ImportedSources(const ImportedSources&) = delete;
  ImportedSources& operator=(const ImportedSources&) = delete;

  // The mailbox to read for source: source itself, unless it names DXL exports on this machine
  // (server empty), which are imported first. nullopt after report.failed when they cannot be
  // imported. Throws PathError when no private folder of its own can be made.
  std::optional<std::string> MailboxFor(const std::string& source, const std::string& server);

  // Why the last source that could not be imported failed.
  const std::string& LastError() const { return last_error_; }
  // Items that the imports stored marked damaged.
  std::uint64_t DamagedItems() const { return damaged_; }
  // Each imported mailbox with the source it was imported from, in the order of the imports.
  const std::vector<std::pair<std::string, std::string>>& MailboxSources() const { return sources_; }

 private:
  ImportReport report_;
  std::string folder_;
  const std::atomic<bool>* stop_;
  std::unique_ptr<PrivateRunFolder> own_folder_;
  std::vector<std::unique_ptr<dxl::ImportedMailbox>> mailboxes_;
  std::vector<std::pair<std::string, std::string>> sources_;
  std::uint64_t damaged_ = 0;
  std::string last_error_;
};

}  // namespace ostrel
