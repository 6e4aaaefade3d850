// HTML table grids.
#include "platform/mime/html_table.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace mime {

namespace {

// Columns at or past this one are neither covered nor given a width, and every colspan and col
// span is clamped to it. This keeps covered and widths at 64 entries or fewer, whatever spans the
// HTML claims.
constexpr int kMaxColumns = 64;
// One cell's rowspan is clamped to this, so a crafted span can keep its columns covered for at
// most this many rows.
constexpr int kMaxRowSpan = 1000;

// Reads the attribute with atoi, so "3px" gives 3. A missing attribute, or a zero, negative or
// non-numeric value, gives fallback; for example, colspan="0" gives 0 from atoi and so falls back
// to 1.
int IntAttribute(const GumboNode* node, const char* name, int fallback) {
  const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
  if (!a) return fallback;
  const int n = std::atoi(a->value);
  return n > 0 ? n : fallback;
}

// A width attribute: positive pixels, negative percent, 0 when none.
int Width(const GumboNode* node) {
  const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, "width");
  if (!a) return 0;
  const std::string v = a->value;
  const int n = std::atoi(v.c_str());
  if (n <= 0) return 0;
  // A '%' anywhere in the value makes it a percentage, capped at 100. Examples: "50%" gives -50,
  // "150%" gives -100, "120" gives 120 pixels, and "abc" gives 0.
  return v.find('%') != std::string::npos ? -std::min(n, 100) : n;
}

bool IsElement(const GumboNode* node, GumboTag tag) {
  return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

// Collects the td and th children of tr as cells. Each cell is placed at the first column that no
// rowspan from an earlier row still covers. covered and widths carry state from row to row of one
// table, so rows must be added in document order.
void AddRow(const GumboNode* tr, HtmlTable& table, std::vector<int>& widths, std::vector<int>& covered) {
  std::vector<HtmlCell> cells;
  int column = 0;
  const auto skip_covered = [&] {
    while (column < static_cast<int>(covered.size()) && covered[static_cast<std::size_t>(column)] > 0)
      ++column;
  };
  const GumboVector& children = tr->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* cell = static_cast<const GumboNode*>(children.data[i]);
    if (!IsElement(cell, GUMBO_TAG_TD) && !IsElement(cell, GUMBO_TAG_TH)) continue;
    // Suppose the row above had a rowspan of 2 at column 0. covered[0] is then still 1 here, so
    // this row's first cell moves to column 1.
    skip_covered();
    HtmlCell c{cell, std::clamp(IntAttribute(cell, "colspan", 1), 1, kMaxColumns),
               std::clamp(IntAttribute(cell, "rowspan", 1), 1, kMaxRowSpan)};
    // A cell that starts at or past kMaxColumns is still kept in the row, but it marks no coverage
    // and sets no width.
    if (column < kMaxColumns) {
      const int end = std::min(column + c.column_span, kMaxColumns);
      if (static_cast<int>(covered.size()) < end) covered.resize(static_cast<std::size_t>(end), 0);
      if (static_cast<int>(widths.size()) < end) widths.resize(static_cast<std::size_t>(end), 0);
      for (int k = column; k < end; ++k) covered[static_cast<std::size_t>(k)] = c.row_span;
      // Only single-column cells set widths, and only where the width is still 0. The first
      // non-zero width wins, whether it came from a <col> read earlier or from a cell in an
      // earlier row.
      if (c.column_span == 1 && widths[static_cast<std::size_t>(column)] == 0)
        widths[static_cast<std::size_t>(column)] = Width(cell);
    }
    column += c.column_span;
    cells.push_back(c);
  }
  // The cells of this row cover their columns for row_span rows, this one included.
  for (int& k : covered) k = std::max(0, k - 1);
  // A row without td or th still ages the coverage above, but it adds no row.
  if (!cells.empty()) table.rows.push_back(std::move(cells));
}

// Turns widths (pixels when positive, percent when negative, 0 when not known) into whole
// percents, with at least one column. Example: {300, -20, 0} gives pixel total 300 and a page of
// 600, so the shares are 50, 20 and 0. known is then 70 and the one unknown column gets 30, giving
// {50, 20, 30}.
std::vector<int> Percents(const std::vector<int>& widths) {
  const int n = std::max<int>(1, static_cast<int>(widths.size()));
  std::vector<double> share(static_cast<std::size_t>(n), 0);
  double pixels = 0;
  int unknown = 0;
  for (int w : widths) {
    if (w > 0)
      pixels += w;
    else if (w == 0)
      ++unknown;
  }
  // Since n is at least 1, an empty widths becomes one unknown column, and the result is {100}.
  unknown += n - static_cast<int>(widths.size());
  // Pixel widths count against a page of about 600 pixels, or their sum when wider.
  const double page = std::max(600.0, pixels);
  double known = 0;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const int w = widths[k];
    share[k] = w > 0 ? w * 100.0 / page : w < 0 ? -w : 0;
    known += share[k];
  }
  // Each unknown column gets an equal part of what the known columns leave, but never less than 5.
  // Example: {-60, -40, 0, 0} gives known 100, so each unknown column gets 5 and the total is 110.
  // The scaling below brings that back to 100.
  const double rest = unknown > 0 ? std::max(100.0 - known, 5.0 * unknown) / unknown : 0;
  double total = 0;
  for (double& s : share) {
    if (s <= 0) s = rest;
    total += s;
  }
  std::vector<int> out;
  int sum = 0;
  for (double s : share) {
    // Truncation makes the percents fall short of 100. Continuing the example: 54, 36, 4 and 4 sum
    // to 98, and the last column absorbs the 2 to become 6.
    const int p = std::max(1, static_cast<int>(s * 100.0 / total));
    out.push_back(p);
    sum += p;
  }
  out.back() += 100 - sum;
  // The correction can push the last column below 1 when many columns were raised to 1; it is held
  // at 1 so that no column has zero width.
  if (out.back() < 1) out.back() = 1;
  return out;
}

}  // namespace

// Looks only at the table's direct children and at the rows inside thead, tbody and tfoot. A later
// caption replaces an earlier one. Each <col> appends its width, once per spanned column, in
// document order.
HtmlTable ReadHtmlTable(const GumboNode* node) {
  HtmlTable table;
  std::vector<int> widths, covered;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    if (child->type != GUMBO_NODE_ELEMENT) continue;
    const GumboTag tag = child->v.element.tag;
    if (tag == GUMBO_TAG_CAPTION) {
      table.caption = child;
    } else if (tag == GUMBO_TAG_TR) {
      AddRow(child, table, widths, covered);
    } else if (tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_TFOOT) {
      const GumboVector& rows = child->v.element.children;
      for (unsigned r = 0; r < rows.length; ++r) {
        const auto* row = static_cast<const GumboNode*>(rows.data[r]);
        if (IsElement(row, GUMBO_TAG_TR)) AddRow(row, table, widths, covered);
      }
    } else if (tag == GUMBO_TAG_COLGROUP) {
      const GumboVector& cols = child->v.element.children;
      // Stops adding <col> widths once kMaxColumns exist. Together with the span clamp, this keeps
      // widths bounded.
      for (unsigned c = 0; c < cols.length && widths.size() < kMaxColumns; ++c) {
        const auto* col = static_cast<const GumboNode*>(cols.data[c]);
        if (!IsElement(col, GUMBO_TAG_COL)) continue;
        const int span = std::clamp(IntAttribute(col, "span", 1), 1, kMaxColumns);
        for (int k = 0; k < span && widths.size() < kMaxColumns; ++k) widths.push_back(Width(col));
      }
    }
  }
  table.column_percents = Percents(widths);
  return table;
}

}  // namespace mime
