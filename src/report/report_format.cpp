#include "report/report_format.h"

#include <algorithm>
#include <cctype>

namespace ostrel {

using json = nlohmann::ordered_json;

const char* const kCsvColumns[] = {
    "record", "source",  "server",     "folder",    "entry",  "note_id",           "kind",
    "subject", "sender", "date",       "default_name", "pdf", "size",              "pages",
    "sha256", "attachment_folder", "attachments", "status", "reason", "damage", "damaged_attachments",
    "format", "version", "destination", "output_folder", "started_ns"};
const std::size_t kCsvColumnCount = std::size(kCsvColumns);

namespace {

constexpr const char* kNumberColumns[] = {"entry", "note_id", "size", "pages", "version", "started_ns"};
// Columns whose CSV field holds a JSON array.
constexpr const char* kArrayColumns[] = {"attachments", "damage", "damaged_attachments"};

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

std::string CsvText(const json& value) {
  if (value.is_null()) return "";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  return Dump(value);
}

std::string CsvRow(const json& object) {
  std::string row;
  for (std::size_t i = 0; i < kCsvColumnCount; ++i) {
    if (i > 0) row += ',';
    const auto found = object.find(kCsvColumns[i]);
    if (found != object.end()) row += CsvField(CsvText(*found));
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

template <std::size_t N>
bool IsOneOf(const char* const (&columns)[N], const std::string& name) {
  return std::any_of(std::begin(columns), std::end(columns), [&](const char* n) { return name == n; });
}

}  // namespace

ReportFormat FormatOfReport(std::string_view path) {
  if (path.size() < 4) return ReportFormat::JsonLines;
  std::string end(path.substr(path.size() - 4));
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == ".csv" ? ReportFormat::Csv : ReportFormat::JsonLines;
}

json ItemJson(const ItemRecord& r) {
  json attachments = json::array();
  for (const AttachmentRecord& a : r.attachments) attachments.push_back({{"name", a.name}, {"path", a.path}});
  return {{"record", "item"},
          {"source", r.key.source},
          {"server", r.key.server},
          {"folder", r.key.folder},
          {"entry", r.key.entry},
          {"note_id", r.key.note_id},
          {"kind", r.kind},
          {"subject", r.subject},
          {"sender", r.sender},
          {"date", r.date},
          {"default_name", r.default_name},
          {"pdf", r.pdf},
          {"size", r.size},
          {"pages", r.pages},
          {"sha256", r.sha256},
          {"attachment_folder", r.attachment_folder},
          {"attachments", attachments},
          {"status", r.status},
          {"reason", r.reason},
          {"damage", r.damage},
          {"damaged_attachments", r.damaged_attachments}};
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
  ItemRecord r;
  json attachments = json::array();
  const bool read = Take(j, "source", r.key.source) && Take(j, "server", r.key.server) &&
                    Take(j, "folder", r.key.folder) && Take(j, "entry", r.key.entry) &&
                    Take(j, "note_id", r.key.note_id) && Take(j, "kind", r.kind) &&
                    Take(j, "subject", r.subject) && Take(j, "sender", r.sender) && Take(j, "date", r.date) &&
                    Take(j, "default_name", r.default_name) && Take(j, "pdf", r.pdf) && Take(j, "size", r.size) &&
                    Take(j, "pages", r.pages) && Take(j, "sha256", r.sha256) &&
                    Take(j, "attachment_folder", r.attachment_folder) && Take(j, "attachments", attachments) &&
                    Take(j, "status", r.status) && Take(j, "reason", r.reason) && Take(j, "damage", r.damage) &&
                    Take(j, "damaged_attachments", r.damaged_attachments);
  if (!read || !attachments.is_array() || r.status.empty()) return std::nullopt;
  for (const json& a : attachments) {
    AttachmentRecord attachment;
    if (!a.is_object() || !Take(a, "name", attachment.name) || !Take(a, "path", attachment.path)) return std::nullopt;
    r.attachments.push_back(std::move(attachment));
  }
  return r;
}

std::optional<RunRecord> RunFromJson(const json& j) {
  if (!j.is_object() || j.value("record", json()) != "run" || j.value("format", json()) != kReportFormatName)
    return std::nullopt;
  int version = 0;
  RunRecord r;
  if (!Take(j, "version", version) || version != kReportVersion || !Take(j, "destination", r.destination) ||
      !Take(j, "output_folder", r.output_folder) || !Take(j, "started_ns", r.started_ns) || r.destination.empty())
    return std::nullopt;
  return r;
}

std::string EncodeReportStart(ReportFormat format, const RunRecord& run) {
  if (format == ReportFormat::JsonLines) return Dump(RunJson(run)) + "\n";
  std::string header;
  for (std::size_t i = 0; i < kCsvColumnCount; ++i) header += (i ? "," : "") + std::string(kCsvColumns[i]);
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
    if (IsOneOf(kNumberColumns, name)) {
      if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) return std::nullopt;
      object[name] = json::parse(text, nullptr, false);
    } else if (name == "default_name") {
      if (text != "true" && text != "false") return std::nullopt;
      object[name] = text == "true";
    } else if (IsOneOf(kArrayColumns, name)) {
      object[name] = json::parse(text, nullptr, false);
      if (object[name].is_discarded()) return std::nullopt;
    } else {
      object[name] = text;
    }
  }
  return object;
}

}  // namespace ostrel
