// DXL exports named as sources of ostrelconv (a .dxl or .xml file, or a folder of them; see
// docs/dxl-import.md): each is imported before the run into a mailbox of its own in a private
// run folder, and the run reads that mailbox. The mailbox is named after the source, so its
// output folder is too (jdoe.dxl gives DIR/JDOE). The mailboxes and their folder go with this
// object, at the end of the command.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dxlimport/imported_mailbox.h"
#include "platform/os/paths.h"

namespace ostrel::cli {

class ImportedSources {
 public:
  // Progress, the items marked damaged and failures are told on err.
  explicit ImportedSources(std::ostream& err) : err_(err) {}

  // The mailbox to read for source: source itself, unless it names DXL exports on this
  // machine (server empty), which are imported first. nullopt after a message on err when
  // they cannot be imported. Throws PathError when no private folder can be made.
  std::optional<std::string> MailboxFor(const std::string& source, const std::string& server);

  // Items that the imports stored marked damaged.
  std::uint64_t DamagedItems() const { return damaged_; }

 private:
  std::ostream& err_;
  std::unique_ptr<PrivateRunFolder> folder_;
  std::vector<std::unique_ptr<dxl::ImportedMailbox>> mailboxes_;
  std::uint64_t damaged_ = 0;
};

}  // namespace ostrel::cli
