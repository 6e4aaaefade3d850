#include "report/report_format.h"

#include <algorithm>
#include <cctype>
#include <type_traits>
#include <utility>

namespace ostrel {

using json = nlohmann::ordered_json;

namespace {

// What a CSV field holds, by the type of its field: a text (a kind and a status are their
// words), a whole number, true or false, or JSON (the arrays).
enum class CsvKind { Text, Number, Flag, Json };

template <typename T>
constexpr CsvKind KindOf() {
  if constexpr (std::is_same_v<T, bool>)
    return CsvKind::Flag;
  else if constexpr (std::is_integral_v<T>)
    return CsvKind::Number;
  else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<ItemKind>> ||
                     std::is_same_v<T, ItemStatus>)
    return CsvKind::Text;
  else
    return CsvKind::Json;
}

// The CSV columns in order, each with what its field holds: "record", the item fields that
// reports carry, then the run record's.
const std::vector<std::pair<std::string, CsvKind>>& Columns() {
  static const std::vector<std::pair<std::string, CsvKind>> columns = [] {
    std::vector<std::pair<std::string, CsvKind>> c = {{"record", CsvKind::Text}};
    const ItemRecord item;
    VisitItemFields(item, [&](const char* name, const auto& field, FieldReach reach) {
      if (reach == FieldReach::Report) c.emplace_back(name, KindOf<std::decay_t<decltype(field)>>());
    });
    c.insert(c.end(), {{"format", CsvKind::Text},
                       {"version", CsvKind::Number},
                       {"destination", CsvKind::Text},
                       {"output_folder", CsvKind::Text},
                       {"started_ns", CsvKind::Number}});
    return c;
  }();
  return columns;
}

// JSON text that never fails on bytes that are not UTF-8 (they become U+FFFD).
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// One CSV field: quoted when it holds a separator, a quote, a line end or blanks at its ends.
std::string CsvField(const std::string& text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A text field a spreadsheet would run as a formula (it starts with "=", "+", "-", "@", a tab
// or a CR) is written after a "'", which spreadsheets show as text; a text that starts with
// "'" gets one more, so that reading takes exactly one away.
std::string DefusedText(const std::string& text) {
  if (text.empty() || std::string_view("=+-@\t\r'").find(text.front()) == std::string_view::npos) return text;
  return "'" + text;
}

std::string UndefusedText(const std::string& text) {
  return !text.empty() && text.front() == '\'' ? text.substr(1) : text;
}

std::string CsvText(const json& value) {
  if (value.is_null()) return "";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  return Dump(value);
}

std::string CsvRow(const json& object) {
  std::string row;
  bool first = true;
  for (const auto& [name, kind] : Columns()) {
    if (!std::exchange(first, false)) row += ',';
    const auto found = object.find(name);
    if (found == object.end()) continue;
    const std::string text = CsvText(*found);
    row += CsvField(kind == CsvKind::Text ? DefusedText(text) : text);
  }
  return row + "\r\n";
}

template <typename T>
bool Take(const json& j, const char* name, T& into) {
  const auto found = j.find(name);
  if (found == j.end() || found->is_null()) return true;
  try {
    into = found->get<T>();
  } catch (const json::exception&) {
    return false;
  }
  return true;
}

CsvKind ColumnKind(const std::string& name) {
  for (const auto& [column, kind] : Columns())
    if (column == name) return kind;
  return CsvKind::Text;  // a column this version does not know stays a text
}

}  // namespace

ReportFormat FormatOfReport(std::string_view path) {
  if (path.size() < 4) return ReportFormat::JsonLines;
  std::string end(path.substr(path.size() - 4));
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == ".csv" ? ReportFormat::Csv : ReportFormat::JsonLines;
}

json ItemJson(const ItemRecord& r) {
  json j = {{"record", "item"}};
  PutItemFields(j, r, FieldReach::Report);
  return j;
}

json RunJson(const RunRecord& r) {
  return {{"record", "run"},
          {"format", kReportFormatName},
          {"version", kReportVersion},
          {"destination", r.destination},
          {"output_folder", r.output_folder},
          {"started_ns", r.started_ns}};
}

std::optional<ItemRecord> ItemFromJson(const json& j) {
  if (!j.is_object() || j.value("record", json()) != "item") return std::nullopt;
  // An item record always has its status.
  const auto status = j.find("status");
  if (status == j.end() || status->is_null()) return std::nullopt;
  ItemRecord r;
  try {
    TakeItemFields(j, r, FieldReach::Report);
  } catch (const json::exception&) {
    return std::nullopt;
  }
  return r;
}

std::optional<RunRecord> RunFromJson(const json& j) {
  if (!j.is_object() || j.value("record", json()) != "run" || j.value("format", json()) != kReportFormatName)
    return std::nullopt;
  int version = 0;
  RunRecord r;
  if (!Take(j, "version", version) || version != kReportVersion || !Take(j, "destination", r.destination) ||
      !Take(j, "output_folder", r.output_folder) || !Take(j, "started_ns", r.started_ns) ||
      r.destination.empty())
    return std::nullopt;
  return r;
}

std::string EncodeReportStart(ReportFormat format, const RunRecord& run) {
  if (format == ReportFormat::JsonLines) return Dump(RunJson(run)) + "\n";
  std::string header;
  for (const auto& [name, kind] : Columns()) header += (header.empty() ? "" : ",") + name;
  return header + "\r\n" + CsvRow(RunJson(run));
}

std::string EncodeItemRecord(ReportFormat format, const ItemRecord& item) {
  return format == ReportFormat::JsonLines ? Dump(ItemJson(item)) + "\n" : CsvRow(ItemJson(item));
}

std::optional<json> CsvRowJson(const std::vector<std::string>& header, const std::vector<std::string>& row) {
  if (row.size() != header.size()) return std::nullopt;
  json object = json::object();
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& name = header[i];
    const std::string& text = row[i];
    if (text.empty()) continue;
    switch (ColumnKind(name)) {
      case CsvKind::Number:
        if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
          return std::nullopt;
        object[name] = json::parse(text, nullptr, false);
        break;
      case CsvKind::Flag:
        if (text != "true" && text != "false") return std::nullopt;
        object[name] = text == "true";
        break;
      case CsvKind::Json:
        object[name] = json::parse(text, nullptr, false);
        if (object[name].is_discarded()) return std::nullopt;
        break;
      case CsvKind::Text: object[name] = UndefusedText(text); break;
    }
  }
  return object;
}

}  // namespace ostrel
