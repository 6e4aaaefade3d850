// How report records are written: JSON Lines (one JSON object per line), or CSV (RFC 4180,
// CR LF line ends, a first row naming the columns) when the report's name ends in ".csv".
//
// JSON: {"record":"run","format":"ostrel-report","version":1,"destination":...,
// "output_folder":...} first, then {"record":"item", ...} with the fields of ItemRecord that
// reports carry (those VisitItemFields marks FieldReach::Report), by name, as the record's
// view (record_view.h) has them; the attachments are an array of {"name","path"}. CSV: the same
// fields as columns, in the same order, after "record" and before the run record's; the run
// row fills only record, format, version, destination, output_folder and started_ns, an item row the
// others; the array columns hold their JSON array. Readers map columns and
// fields by name and ignore those they do not know, so records can grow.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/item_record.h"

namespace ostrel {

enum class ReportFormat { JsonLines, Csv };

// The record a report starts with: what the report is of.
struct RunRecord {
  std::string destination;    // the run's destination, absolute
  std::string output_folder;  // a single-source run's output folder ("ConvertedItems0"); else ""
  // When the first run of this report began (ns since the epoch, the file system's clock); 0
  // when unknown. Whatever a run made was changed no earlier: a resume removes nothing older.
  std::int64_t started_ns = 0;
};

// Csv when path ends in ".csv" (any case), else JsonLines.
ReportFormat FormatOfReport(std::string_view path);

inline constexpr std::string_view kReportFormatName = "ostrel-report";
inline constexpr int kReportVersion = 1;

// What a report starts with (CSV: the column row and the run row), and one item record; each
// ends with its line end.
std::string EncodeReportStart(ReportFormat format, const RunRecord& run);
std::string EncodeItemRecord(ReportFormat format, const ItemRecord& item);

// A record as JSON, the form both formats are read through: {"record":"item", ...} or
// {"record":"run", ...}.
nlohmann::ordered_json ItemJson(const ItemRecord& item);
nlohmann::ordered_json RunJson(const RunRecord& run);

// The record that json holds; nullopt when a field has the wrong type or the object is not an
// item (or run) record. Fields it does not know are ignored, absent ones stay empty.
std::optional<ItemRecord> ItemFromJson(const nlohmann::ordered_json& json);
std::optional<RunRecord> RunFromJson(const nlohmann::ordered_json& json);

// One CSV row (its fields as read) under the column row header, as the JSON object of its
// record: known columns get their types back, unknown ones stay texts. nullopt when a typed
// field does not read as its type.
std::optional<nlohmann::ordered_json> CsvRowJson(const std::vector<std::string>& header,
                                                 const std::vector<std::string>& row);

}  // namespace ostrel
