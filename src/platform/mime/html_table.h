// The grid of an HTML table: its rows, its cells with their spans, and its column widths.
#pragma once

#include <gumbo.h>

#include <vector>

namespace mime {

struct HtmlCell {
  const GumboNode* node;
  int column_span = 1, row_span = 1;
};

struct HtmlTable {
  const GumboNode* caption = nullptr;
  std::vector<std::vector<HtmlCell>> rows;  // rows without cells are left out
  std::vector<int> column_percents;         // one per column, adding up to 100
};

// Reads the rows of table (thead, tbody and tfoot in document order) and sizes its columns from
// the widths of its cells and <col> elements (pixels or percent), sharing the rest equally.
HtmlTable ReadHtmlTable(const GumboNode* table);

}  // namespace mime
