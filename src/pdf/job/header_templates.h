// The header templates: one ANSI rich-text document per number of table rows (1 to 13, one row
// for each label a header can hold; the original nine stopped short of that), each a
// borderless-looking two-column table followed by an empty paragraph. Row k's first cell holds
// the placeholder "Col1Row<k>" (bold Arial 11 point, colour 0/51/102), its second cell
// "Col2Row<k>" (Arial 11 point). The templates are built into the program.
#pragma once

#include <optional>
#include <string>

namespace ostrel {

inline constexpr int kMaxHeaderRows = 13;

// The template for rows rows; nullopt for 0 rows or more than kMaxHeaderRows.
std::optional<std::string> HeaderTemplate(int rows);

}  // namespace ostrel
