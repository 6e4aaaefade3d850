/*
 * Reads a report back into its run record and item records, picking JSON Lines or CSV by the file
 * name. Each reader requires a run record first, ends with an error at the first damaged record,
 * and drops a final record cut short. ForEachCompleteCsvRow parses RFC 4180 text into rows, with
 * quoted separators and line ends, and stops at any row over kMaxReportRecordBytes. Both readers
 * go through CsvRowJson or the parsed JSON into RunFromJson and ItemFromJson. Every failure leaves
 * a message in *error and yields nullopt.
 */
#include "report/report_reader.h"

#include <iterator>

#include "platform/os/regular_file.h"
#include "platform/os/system_error.h"

namespace ostrel {

using json = nlohmann::ordered_json;

namespace {

// Writes through error, so every caller passes a non-null pointer.
std::optional<Report> Fail(std::string* error, std::string why) {
  *error = std::move(why);
  return std::nullopt;
}

std::string NotOurs(const std::string& path) { return path + " is not a report of ostrelconv"; }

std::string Damaged(const std::string& path, std::size_t line) {
  return path + " is damaged: the record on line " + std::to_string(line) + " cannot be read";
}

std::string TooLong(const std::string& path, std::size_t line) {
  return path + " is damaged: the record on line " + std::to_string(line) + " is longer than any record";
}

std::optional<Report> ReadJsonLines(const std::string& path, std::istream& in, std::string* error) {
  Report report;
  std::size_t line_number = 0;
  bool run_read = false;
  std::string line;
  for (LineRead read; (read = ReadBoundedLine(in, line, kMaxReportRecordBytes)) != LineRead::End;) {
    // A final line with no line end is a record cut short by a killed run; it is dropped, not
    // reported.
    if (read == LineRead::Unterminated) break;  // no line end: a record cut short
    // Counted before the length check, so the message names the overlong line itself.
    ++line_number;
    if (read == LineRead::TooLong) return Fail(error, TooLong(path, line_number));
    // Blank lines are skipped but still counted, keeping later line numbers true to the file.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const json j = json::parse(line, nullptr, false);
    // The first non-blank line must be a run record of this format, or the file is not ours.
    if (!run_read) {
      const std::optional<RunRecord> run = j.is_discarded() ? std::nullopt : RunFromJson(j);
      if (!run) return Fail(error, NotOurs(path));
      report.run = *run;
      run_read = true;
      continue;
    }
    std::optional<ItemRecord> item = j.is_discarded() ? std::nullopt : ItemFromJson(j);
    if (!item) return Fail(error, Damaged(path, line_number));
    report.items.push_back(std::move(*item));
  }
  if (in.bad()) return Fail(error, "cannot read the report " + path);
  if (!run_read) return Fail(error, NotOurs(path));
  return report;
}

std::optional<Report> ReadCsv(const std::string& path, std::istream& in, std::string* error) {
  Report report;
  report.format = ReportFormat::Csv;
  std::vector<std::string> header;
  bool run_read = false;
  std::optional<std::string> problem;
  // The callback returns false to stop reading at the first problem, which stays in problem.
  const bool cut = ForEachCompleteCsvRow(in, [&](CsvRow& row) {
    if (header.empty()) {
      // The column row must start with "record"; its names then map every later row by position.
      if (row.fields.empty() || row.fields[0] != "record")
        problem = NotOurs(path);
      else
        header = std::move(row.fields);
      return !problem;
    }
    const std::optional<json> j = CsvRowJson(header, row.fields);
    if (!run_read) {
      const std::optional<RunRecord> run = j ? RunFromJson(*j) : std::nullopt;
      if (!run)
        problem = NotOurs(path);
      else
        report.run = *run;
      // Set even on failure, which the problem check then reports first.
      run_read = true;
      return !problem;
    }
    std::optional<ItemRecord> item = j ? ItemFromJson(*j) : std::nullopt;
    if (!item)
      problem = Damaged(path, row.line);
    else
      report.items.push_back(std::move(*item));
    return !problem;
  });
  if (!problem && in.bad()) problem = "cannot read the report " + path;
  // cut means a row was left incomplete; the failbit set by the row reader separates an overlong
  // row from one merely cut short, which is dropped silently.
  if (!problem && cut && in.fail() && !in.eof())
    problem = path + " is damaged: a row is longer than any record";
  // An empty file or one with only a column row has no run record.
  if (!problem && !run_read) problem = NotOurs(path);
  if (problem) return Fail(error, *problem);
  return report;
}

}  // namespace

bool ForEachCompleteCsvRow(std::istream& in, const std::function<bool(CsvRow&)>& on_row) {
  CsvRow row;
  std::string field;
  bool quoted = false, after_quote = false, field_started = false;
  std::size_t line = 1, row_bytes = 0;
  row.line = 1;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    // A row longer than any record is damage: reading stops there, as at a row cut short.
    if (++row_bytes > kMaxReportRecordBytes) {
      in.setstate(std::ios::failbit);
      return true;
    }
    const char c = *it;
    if (after_quote) {
      after_quote = false;
      // After a closing quote, a second quote is a literal one and reopens quoting: "a""b" reads
      // as a"b.
      if (c == '"') {  // a doubled quote inside quotes
        field += '"';
        quoted = true;
        continue;
      }
    }
    if (quoted) {
      if (c == '"') {
        quoted = false;
        after_quote = true;
      } else {
        // Line ends inside quotes are counted so the next row's starting line stays right.
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"' && !field_started) {
      quoted = field_started = true;
    } else if (c == ',') {
      row.fields.push_back(std::move(field));
      field.clear();
      field_started = false;
    } else if (c == '\n') {
      // Strips the CR of a CR LF end; a CR inside quotes is never reached here and stays in the
      // field.
      if (!field.empty() && field.back() == '\r') field.pop_back();
      row.fields.push_back(std::move(field));
      // A false from on_row ends reading at once and returns false, as if nothing were left over.
      if (!on_row(row)) return false;
      row = CsvRow();
      row_bytes = 0;
      field.clear();
      field_started = false;
      row.line = ++line;
    } else {
      field += c;
      field_started = true;
    }
  }
  // True when bytes of an unfinished row remain: an open field, an open quote or fields already
  // split.
  return field_started || quoted || !row.fields.empty();
}

std::optional<Report> ReadReport(const std::string& path, std::string* error) {
  std::optional<RegularFileStream> opened;
  try {
    // Opening throws SystemError on failure, which becomes the error text.
    opened.emplace(path);
  } catch (const SystemError& e) {
    return Fail(error, "cannot read the report " + path + ": " + e.Reason());
  }
  std::istream& in = *opened;
  return FormatOfReport(path) == ReportFormat::Csv ? ReadCsv(path, in, error)
                                                   : ReadJsonLines(path, in, error);
}

}  // namespace ostrel
