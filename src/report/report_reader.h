// Reading a report back (for --resume, and for tools that gather reports): the run record and
// every complete item record, in the order written.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "render/item_record.h"
#include "report/report_format.h"

namespace ostrel {

// No record of ours comes near this size; a longer line is damage, and reading stops there.
inline constexpr std::size_t kMaxReportRecordBytes = 1 << 20;

struct Report {
  ReportFormat format = ReportFormat::JsonLines;
  RunRecord run;
  std::vector<ItemRecord> items;
};

// Reads the report at path, in the format its name says. A last record without its line end
// (the run was killed while writing it) is left out; every other record must read. nullopt,
// with *error saying why: the file cannot be read, it is not a report of ostrelconv (its first
// record is no run record of this format), or a record in it is damaged (named by its line).
std::optional<Report> ReadReport(const std::string& path, std::string* error);

// The complete rows of a CSV text (RFC 4180: quoted fields may hold separators, quotes and
// line ends; rows end in CR LF or LF), handed to on_row one at a time until it returns false.
// A last row without its line end is not complete and is left out; the result tells whether
// there was one. A row of more than kMaxReportRecordBytes ends the reading there, as a row cut
// short, with the failbit of in set. Each row comes with the line it starts on.
struct CsvRow {
  std::vector<std::string> fields;
  std::size_t line = 0;
};
bool ForEachCompleteCsvRow(std::istream& in, const std::function<bool(CsvRow&)>& on_row);

}  // namespace ostrel
