// A mailbox imported from DXL exports for one conversion, so that a user can convert exports
// with one command: written into a private folder (the conversion's run folder) and removed
// with this object.
#pragma once

#include <string>

#include "platform/dxlimport/dxl_import.h"

namespace ostrel::dxl {

// Whether a source names DXL exports rather than a mailbox: a file ending in ".dxl" or
// ".xml" (any case), or a folder.
bool IsDxlSource(const std::string& path);

class ImportedMailbox {
 public:
  ImportedMailbox() = default;
  ~ImportedMailbox();
  ImportedMailbox(const ImportedMailbox&) = delete;
  ImportedMailbox& operator=(const ImportedMailbox&) = delete;

  // Imports source (a DXL file or a folder of them, folders named as nsfimport names them)
  // into folder/NAME.nsf, NAME being the source's file name without its extension, so that
  // the output folder named after the mailbox is named after the source. False with a
  // message when the import fails; nothing is left in folder then.
  bool Import(const std::string& source, const std::string& folder, const DxlImportOptions& options,
              DxlImportSummary* summary, std::string* error);

  // The imported mailbox; empty before a successful Import.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace ostrel::dxl
