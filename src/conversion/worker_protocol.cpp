/*
 * Encodes and decodes the one-line JSON messages between a parent and its workers. The parent's
 * lines are objects with a single key naming their kind (settings, task or skip). A worker's lines
 * are objects with an "event" member beside their data. DecodeEvent strips that member, and the
 * typed readers such as FolderStartOf check the name and convert the data. Every decoder returns
 * nullopt rather than throwing on text that does not parse or has another shape.
 */
#include "conversion/worker_protocol.h"

#include "platform/os/text.h"

// Texts of the run travel as UTF-8 JSON strings.
namespace nlohmann {
template <>
struct adl_serializer<std::u16string> {
  static void to_json(json& j, const std::u16string& text) { j = ostrel::N(text); }
  // A value that is not a string throws a json exception here, which the callers' catch turns into
  // nullopt.
  static void from_json(const json& j, std::u16string& text) { text = ostrel::W(j.get<std::string>()); }
};
}  // namespace nlohmann

namespace ostrel {

using nlohmann::json;

// The field lists of the protocol's records, each written once; the library maps them. An
// item's record (ItemRecord, ItemKey) brings its own (render/item_record.h).
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EntryRange, first, end)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SourceFolder, name, index, unfiled, notes, entries)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(WorkerTask, source_path, server_name, destination_root, output_folder_name,
                                   folders)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ResumeSkip, kind, default_name)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FolderStart, source, folder, number, count, converted)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FolderEnd, source, folder, not_saved, incomplete)

namespace {

constexpr char kSettings[] = "settings";
constexpr char kTask[] = "task";
constexpr char kSkip[] = "skip";

// JSON text that never fails on bytes that are not UTF-8 (they become U+FFFD).
std::string Line(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// The object of a line; a discarded value for anything that is not one.
json Object(std::string_view line) {
  // With exceptions off, parse returns a discarded value on bad JSON instead of throwing.
  json j = json::parse(line, nullptr, false);
  // Arrays, numbers and other non-objects are made discarded too, so callers test one thing.
  return j.is_object() ? j : json(json::value_t::discarded);
}

// The T under key of j; nullopt when j has no such value or it has another shape.
template <typename T>
std::optional<T> Under(const json& j, const char* key) {
  // A discarded value fails is_object and gives nullopt.
  if (!j.is_object() || !j.contains(key)) return std::nullopt;
  try {
    return j.at(key).get<T>();
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

// The parent's lines: {"<kind>": value}.
template <typename T>
std::optional<T> Message(std::string_view line, const char* kind) {
  const json j = Object(line);
  // A size other than 1 rejects a line with any extra key, for example a task object with a second
  // member beside "task".
  if (j.is_discarded() || j.size() != 1) return std::nullopt;
  return Under<T>(j, kind);
}

std::string Event(const char* name, json data) {
  data["event"] = name;
  return Line(data);
}

template <typename T>
std::optional<T> DataOf(const WorkerEvent& event, const char* name) {
  // A wrong name gives nullopt before any conversion is tried.
  if (event.name != name) return std::nullopt;
  try {
    return event.data.get<T>();
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// The run's settings with what only a worker gets: the passwords and the journal.
std::string EncodeSettings(const WorkerSettings& settings) {
  json j = settings.run;
  // The passwords and journal path are written beside the run settings' own members, and
  // DecodeSettings reads them back under the same keys.
  j["open_password"] = settings.run.pdf.open_password;
  j["permission_password"] = settings.run.pdf.permission_password;
  j["journal_path"] = settings.journal_path;
  return Line({{kSettings, std::move(j)}});
}

std::optional<WorkerSettings> DecodeSettings(std::string_view line) {
  const std::optional<json> j = Message<json>(line, kSettings);
  if (!j) return std::nullopt;
  try {
    WorkerSettings s;
    // If any of the three extra members is missing, at() throws a json exception and the whole
    // message is refused.
    j->get_to(s.run);
    s.run.pdf.open_password = j->at("open_password").get<std::u16string>();
    s.run.pdf.permission_password = j->at("permission_password").get<std::u16string>();
    // The journal path is read as plain std::string, not through the UTF-16 mapping.
    s.journal_path = j->at("journal_path").get<std::string>();
    return s;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

std::string EncodeTask(const WorkerTask& task) { return Line({{kTask, task}}); }

std::optional<WorkerTask> DecodeTask(std::string_view line) {
  std::optional<WorkerTask> t = Message<WorkerTask>(line, kTask);
  if (!t) return std::nullopt;
  // This checks what the field mapping cannot. An index below -1, a negative first, an end below
  // -1, or an end before first rejects the whole task. Example: entries {300, 200} are refused,
  // while {300, -1} are kept.
  for (const SourceFolder& folder : t->folders)
    if (folder.index < -1 || folder.entries.first < 0 ||
        (folder.entries.end >= 0 && folder.entries.end < folder.entries.first) || folder.entries.end < -1)
      return std::nullopt;
  return t;
}

std::string EncodeSkip(const ItemKey& key, const ResumeSkip& skip) {
  // The line has the form {"skip": {"key": ..., "item": ...}}.
  return Line({{kSkip, {{"key", key}, {"item", skip}}}});
}

std::optional<std::pair<ItemKey, ResumeSkip>> DecodeSkip(std::string_view line) {
  const std::optional<json> skip = Message<json>(line, kSkip);
  if (!skip) return std::nullopt;
  const std::optional<ItemKey> key = Under<ItemKey>(*skip, "key");
  const std::optional<ResumeSkip> item = Under<ResumeSkip>(*skip, "item");
  // Both halves must read, or the line is not a skip.
  if (!key || !item) return std::nullopt;
  return std::make_pair(*key, *item);
}

std::optional<WorkerEvent> DecodeEvent(std::string_view line) {
  json j = Object(line);
  // A discarded or non-object line has no "event" and gives nullopt.
  const std::optional<std::string> name = Under<std::string>(j, "event");
  if (!name) return std::nullopt;
  // Erasing the name leaves data holding only the record's own members.
  j.erase("event");
  return WorkerEvent{*name, std::move(j)};
}

std::string EncodeFolderStart(const FolderStart& folder) { return Event(kEventFolderStart, folder); }
std::optional<FolderStart> FolderStartOf(const WorkerEvent& e) {
  return DataOf<FolderStart>(e, kEventFolderStart);
}

std::string EncodeFolderEnd(const FolderEnd& folder) { return Event(kEventFolderEnd, folder); }
std::optional<FolderEnd> FolderEndOf(const WorkerEvent& e) { return DataOf<FolderEnd>(e, kEventFolderEnd); }

// The item's record is nested under "outcome" rather than merged with the event member.
std::string EncodeOutcome(const ItemRecord& outcome) { return Event(kEventItem, {{"outcome", outcome}}); }

std::optional<ItemRecord> OutcomeOf(const WorkerEvent& e) {
  // A wrong name and an unreadable outcome both give nullopt.
  return e.name == kEventItem ? Under<ItemRecord>(e.data, "outcome") : std::nullopt;
}

std::string EncodeItemsProgress(std::u16string_view text, int pos) {
  return Event(kEventItems, {{"text", std::u16string(text)}, {"pos", pos}});
}

std::optional<std::pair<std::u16string, int>> ItemsProgressOf(const WorkerEvent& e) {
  if (e.name != kEventItems) return std::nullopt;
  const auto text = Under<std::u16string>(e.data, "text");
  const auto pos = Under<int>(e.data, "pos");
  if (!text || !pos) return std::nullopt;
  // Both members must read; a line missing either is refused.
  return std::make_pair(*text, *pos);
}

std::string EncodeBodyProgress(int pos) { return Event(kEventBody, {{"pos", pos}}); }

std::optional<int> BodyProgressOf(const WorkerEvent& e) {
  return e.name == kEventBody ? Under<int>(e.data, "pos") : std::nullopt;
}

std::string EncodeTooLong(std::u16string_view folder_name) {
  return Event(kEventTooLong, {{"folder", std::u16string(folder_name)}});
}

std::optional<std::u16string> TooLongOf(const WorkerEvent& e) {
  return e.name == kEventTooLong ? Under<std::u16string>(e.data, "folder") : std::nullopt;
}

std::string EncodeEnd(SourceState state, std::u16string_view error) {
  return Event(kEventEnd, {{"status", state}, {"error", std::u16string(error)}});
}

std::optional<std::pair<SourceState, std::u16string>> EndOf(const WorkerEvent& e) {
  if (e.name != kEventEnd) return std::nullopt;
  const auto state = Under<SourceState>(e.data, "status");
  const auto error = Under<std::u16string>(e.data, "error");
  // An end needs both members; an empty error text is accepted, a missing one is not.
  if (!state || !error) return std::nullopt;
  return std::make_pair(*state, *error);
}

}  // namespace ostrel
