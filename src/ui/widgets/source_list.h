// The rules of page 0's source list, apart from its control: adding chosen files (duplicates
// refused, the list rebuilt with the newest entry first, paths that are neither NSF files nor
// DXL exports dropped) and adding the databases of a Domino server. Rows are in display order,
// top first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::ui {

struct SourceRow {
  std::u16string path;
  std::u16string server;  // empty for a local or network file

  bool operator==(const SourceRow&) const = default;
};

struct AddFilesOutcome {
  std::vector<SourceRow> rows;             // the list after the addition, in display order
  std::vector<std::u16string> duplicates;  // chosen paths already listed, in the order chosen
  bool network = false;                    // a listed file lies on the network
};

// The rows and the chosen paths are collected in order (a chosen path already among the
// paths, compared exactly, is a duplicate and skipped); the list is then rebuilt by inserting
// each collected entry at the top, so the display order is the reverse of the collected
// order, skipping entries whose upper-cased path holds no ".NSF" and does not end in ".DXL".
AddFilesOutcome AddFiles(const std::vector<SourceRow>& rows, const std::vector<std::u16string>& chosen);

// Each database of the server not yet listed with that server goes to the top of the list.
std::vector<SourceRow> AddServerFiles(const std::vector<SourceRow>& rows, std::u16string_view server,
                                      const std::vector<std::u16string>& databases);

// The upper-cased path contains ".NSF".
bool HasNsfName(std::u16string_view path);
// The upper-cased path ends in ".DXL": a Domino DXL export, which the run imports first.
bool HasDxlName(std::u16string_view path);
// The path is a network path: it begins with "\" (a UNC path) or lies on a network file
// system (NFS, SMB/CIFS, AFS).
bool IsNetworkPath(std::u16string_view path);

}  // namespace ostrel::ui
