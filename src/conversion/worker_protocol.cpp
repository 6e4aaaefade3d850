#include "conversion/worker_protocol.h"

#include <nlohmann/json.hpp>

#include "platform/os/text.h"

namespace ostrel {

using nlohmann::json;

namespace {

constexpr char kTagSettings[] = "settings";
constexpr char kTagTask[] = "task";
constexpr char kTagSkip[] = "skip";

std::string Flag(bool on) { return on ? "1" : "0"; }

std::optional<bool> ParseFlag(const std::string& text) {
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

}  // namespace

std::string EncodeFields(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line.push_back('\t');
    for (char c : fields[i]) {
      switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line.push_back(c);
      }
    }
  }
  return line;
}

std::vector<std::string> DecodeFields(std::string_view line) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      const char e = line[++i];
      fields.back().push_back(e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e);
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

std::string EncodeSettings(const WorkerSettings& s) {
  return EncodeFields({kTagSettings, std::to_string(static_cast<int>(s.saving_mode)), Flag(s.show_all_views),
                       Flag(s.pdf.encrypt), N(s.pdf.open_password), N(s.pdf.permission_password),
                       Flag(s.pdf.allow_print), Flag(s.pdf.allow_copy), Flag(s.pdf.allow_modify),
                       Flag(s.pdf.allow_annotate), N(s.pdf.paper_size), s.journal_path});
}

std::optional<WorkerSettings> DecodeSettings(std::string_view line) {
  const std::vector<std::string> f = DecodeFields(line);
  if (f.size() != 12 || f[0] != kTagSettings) return std::nullopt;
  WorkerSettings s;
  const std::string& mode = f[1];
  if (mode == std::to_string(static_cast<int>(SavingMode::Text))) s.saving_mode = SavingMode::Text;
  else if (mode == std::to_string(static_cast<int>(SavingMode::RtfLow))) s.saving_mode = SavingMode::RtfLow;
  else if (mode == std::to_string(static_cast<int>(SavingMode::RtfBest))) s.saving_mode = SavingMode::RtfBest;
  else return std::nullopt;
  const auto views = ParseFlag(f[2]), encrypt = ParseFlag(f[3]), print = ParseFlag(f[6]),
             copy = ParseFlag(f[7]), modify = ParseFlag(f[8]), annotate = ParseFlag(f[9]);
  if (!views || !encrypt || !print || !copy || !modify || !annotate) return std::nullopt;
  s.show_all_views = *views;
  s.pdf.encrypt = *encrypt;
  s.pdf.open_password = W(f[4]);
  s.pdf.permission_password = W(f[5]);
  s.pdf.allow_print = *print;
  s.pdf.allow_copy = *copy;
  s.pdf.allow_modify = *modify;
  s.pdf.allow_annotate = *annotate;
  s.pdf.paper_size = W(f[10]);
  s.journal_path = f[11];
  return s;
}

std::string EncodeTask(const WorkerTask& t) {
  std::vector<std::string> fields = {kTagTask, N(t.source_path), N(t.server_name), N(t.destination_root),
                                     N(t.output_folder_name)};
  for (const std::u16string& folder : t.folders) fields.push_back(N(folder));
  return EncodeFields(fields);
}

std::optional<WorkerTask> DecodeTask(std::string_view line) {
  const std::vector<std::string> f = DecodeFields(line);
  if (f.size() < 5 || f[0] != kTagTask) return std::nullopt;
  WorkerTask t{W(f[1]), W(f[2]), W(f[3]), W(f[4]), {}};
  for (std::size_t i = 5; i < f.size(); ++i) t.folders.push_back(W(f[i]));
  return t;
}

std::string EncodeSkip(const ItemKey& key, const ResumeSkip& skip) {
  return EncodeFields({kTagSkip, key.source, key.server, key.folder, std::to_string(key.entry),
                       std::to_string(key.note_id), std::to_string(static_cast<int>(skip.kind)),
                       Flag(skip.default_name)});
}

std::optional<std::pair<ItemKey, ResumeSkip>> DecodeSkip(std::string_view line) {
  const std::vector<std::string> f = DecodeFields(line);
  if (f.size() != 8 || f[0] != kTagSkip) return std::nullopt;
  const std::optional<bool> named = ParseFlag(f[7]);
  try {
    const ItemKey key{f[1], f[2], f[3], std::stol(f[4]), static_cast<std::uint32_t>(std::stoul(f[5]))};
    if (!named) return std::nullopt;
    return std::make_pair(key, ResumeSkip{static_cast<ItemKind>(std::stoi(f[6])), *named});
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string EncodeOutcome(const ItemOutcome& o) {
  json attachments = json::array();
  for (const WrittenAttachment& a : o.attachments) attachments.push_back({{"name", N(a.name)}, {"path", a.path}});
  const json j = {{"kind", static_cast<int>(o.kind)},
                  {"name", N(o.name)},
                  {"output_folder", N(o.output_folder)},
                  {"pdf_produced", o.pdf_produced},
                  {"reason", o.reason},
                  {"source", N(o.origin.source)},
                  {"server", N(o.origin.server)},
                  {"folder", N(o.origin.folder)},
                  {"entry", o.origin.entry},
                  {"note_id", o.origin.note_id},
                  {"subject", N(o.subject)},
                  {"sender", N(o.sender)},
                  {"date", N(o.date)},
                  {"default_name", o.default_name},
                  {"already_converted", o.already_converted},
                  {"pdf_path", o.pdf_path},
                  {"attachment_folder", o.attachment_folder},
                  {"attachments", attachments}};
  return EncodeFields({kTagOutcome, j.dump(-1, ' ', false, json::error_handler_t::replace)});
}

std::optional<ItemOutcome> DecodeOutcome(const std::vector<std::string>& fields) {
  if (fields.size() != 2 || fields[0] != kTagOutcome) return std::nullopt;
  const json j = json::parse(fields[1], nullptr, false);
  if (!j.is_object()) return std::nullopt;
  try {
    ItemOutcome o;
    o.kind = static_cast<ItemKind>(j.at("kind").get<int>());
    o.name = W(j.at("name").get<std::string>());
    o.output_folder = W(j.at("output_folder").get<std::string>());
    o.pdf_produced = j.at("pdf_produced").get<bool>();
    o.reason = j.at("reason").get<std::string>();
    o.origin = {W(j.at("source").get<std::string>()), W(j.at("server").get<std::string>()),
                W(j.at("folder").get<std::string>()), j.at("entry").get<long>(), j.at("note_id").get<LNNOTEID>()};
    o.subject = W(j.at("subject").get<std::string>());
    o.sender = W(j.at("sender").get<std::string>());
    o.date = W(j.at("date").get<std::string>());
    o.default_name = j.at("default_name").get<bool>();
    o.already_converted = j.at("already_converted").get<bool>();
    o.pdf_path = j.at("pdf_path").get<std::string>();
    o.attachment_folder = j.at("attachment_folder").get<std::string>();
    for (const json& a : j.at("attachments"))
      o.attachments.push_back({W(a.at("name").get<std::string>()), a.at("path").get<std::string>()});
    return o;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace ostrel
