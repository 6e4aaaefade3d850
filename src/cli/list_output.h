// The lists of the command line (--list-folders, --list-servers, --list-databases) on standard
// output: one line per row, its cells separated by a tab, with control characters escaped; or,
// with --json, one JSON array: of strings for one-column lists, of objects keyed by the column
// names otherwise.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ostrel::cli {

void PrintList(const std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& columns,
               bool json, std::ostream& out);

}  // namespace ostrel::cli
