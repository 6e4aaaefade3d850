#include "report/report_reader.h"

#include <fstream>
#include <iterator>

namespace ostrel {

using json = nlohmann::ordered_json;

namespace {

std::optional<Report> Fail(std::string* error, std::string why) {
  *error = std::move(why);
  return std::nullopt;
}

std::string NotOurs(const std::string& path) { return path + " is not a report of ostrelconv"; }

std::string Damaged(const std::string& path, std::size_t line) {
  return path + " is damaged: the record on line " + std::to_string(line) + " cannot be read";
}

std::optional<Report> ReadJsonLines(const std::string& path, const std::string& text, std::string* error) {
  Report report;
  std::size_t line_number = 0;
  bool run_read = false;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    ++line_number;
    const std::string_view line = std::string_view(text).substr(start, end - start);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    const json j = json::parse(line, nullptr, false);
    if (!run_read) {
      const std::optional<RunRecord> run = j.is_discarded() ? std::nullopt : RunFromJson(j);
      if (!run) return Fail(error, NotOurs(path));
      report.run = *run;
      run_read = true;
      continue;
    }
    const std::optional<ItemRecord> item = j.is_discarded() ? std::nullopt : ItemFromJson(j);
    if (!item) return Fail(error, Damaged(path, line_number));
    report.items.push_back(*item);
  }
  if (!run_read) return Fail(error, NotOurs(path));
  return report;
}

std::optional<Report> ReadCsv(const std::string& path, const std::string& text, std::string* error) {
  const std::vector<CsvRow> rows = CompleteCsvRows(text);
  if (rows.size() < 2 || rows[0].fields.empty() || rows[0].fields[0] != "record") return Fail(error, NotOurs(path));
  const std::vector<std::string>& header = rows[0].fields;
  const std::optional<json> run_json = CsvRowJson(header, rows[1].fields);
  const std::optional<RunRecord> run = run_json ? RunFromJson(*run_json) : std::nullopt;
  if (!run) return Fail(error, NotOurs(path));
  Report report;
  report.format = ReportFormat::Csv;
  report.run = *run;
  for (std::size_t i = 2; i < rows.size(); ++i) {
    const std::optional<json> j = CsvRowJson(header, rows[i].fields);
    const std::optional<ItemRecord> item = j ? ItemFromJson(*j) : std::nullopt;
    if (!item) return Fail(error, Damaged(path, rows[i].line));
    report.items.push_back(*item);
  }
  return report;
}

}  // namespace

std::vector<CsvRow> CompleteCsvRows(std::string_view text, bool* cut) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string field;
  bool quoted = false, field_started = false;
  std::size_t line = 1;
  row.line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == '"' && !field_started) {
      quoted = field_started = true;
    } else if (c == ',') {
      row.fields.push_back(std::move(field));
      field.clear();
      field_started = false;
    } else if (c == '\n') {
      if (!field.empty() && field.back() == '\r' ) field.pop_back();
      row.fields.push_back(std::move(field));
      rows.push_back(std::move(row));
      row = CsvRow();
      field.clear();
      field_started = false;
      row.line = ++line;
    } else {
      field += c;
      field_started = true;
    }
  }
  if (cut) *cut = field_started || quoted || !row.fields.empty();
  return rows;
}

std::optional<Report> ReadReport(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot read the report " + path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(error, "cannot read the report " + path);
  return FormatOfReport(path) == ReportFormat::Csv ? ReadCsv(path, text, error) : ReadJsonLines(path, text, error);
}

}  // namespace ostrel
