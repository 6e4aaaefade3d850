// The output tree that converting views of a generated mailbox must give, worked out from
// nsfgen's summary with the naming rules: folder names of the table, nested folders, item
// names, default names with their counters, the print helper's uniqueness digits, and the
// attachment folders.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "mailbox.h"

namespace ostrel::e2e {

struct ExpectedTree {
  // Directories (ending in "/") and PDFs, relative to the source's output folder.
  std::set<std::string> entries;
  // Attachment folders (ending in "/") and the number of files each must hold.
  std::map<std::string, int> attachment_folders;
  // PDF path -> kind ("email", "calendar", ...).
  std::map<std::string, std::string> kinds;
};

// views: the names of the converted views in the order they are converted.
// contact_names: "FullNameInput" of every contact by note ID.
ExpectedTree ComputeExpectedTree(const std::vector<nsfgen::SummaryView>& summary,
                                 const std::vector<std::string>& views,
                                 const std::map<LNNOTEID, std::string>& contact_names);

}  // namespace ostrel::e2e
