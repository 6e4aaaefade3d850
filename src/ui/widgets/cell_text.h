// What a cell of the preview's item list shows of its text, and how its rows sort.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrel::ui {

struct CellLines {
  QStringList lines;  // the lines drawn, top down
  bool cut = false;   // text was left out: the last line ends in "…"
};

// The text's lines (CR LF, LF or CR end a line) wrapped at word boundaries to width pixels in
// font, at most max_lines of them; when more would follow, the last line shown takes what it
// can of the rest and ends in "…". Empty lines at the end are dropped.
CellLines LayOutCell(const QString& text, const QFont& font, int width, int max_lines);

// The date of a date column ("MM/DD/YYYY", optionally followed by "hh:mm[:ss]" and "AM" or
// "PM"; of several dates the first) as a number that sorts as the dates do; none when the text
// does not begin with a date.
std::optional<std::int64_t> DateSortKey(std::u16string_view text);

// A size column's decimal number; none when the text is not one.
std::optional<std::int64_t> NumberSortKey(std::u16string_view text);

}  // namespace ostrel::ui
