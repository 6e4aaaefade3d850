#include "conversion/worker_protocol.h"

#include <algorithm>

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

// A decimal number of the whole text, nullopt for anything else.
std::optional<long long> ParseNumber(const std::string& text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::size_t at = text[0] == '-' ? 1 : 0;
  if (at == text.size()) return std::nullopt;
  long long n = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    n = n * 10 + (text[at] - '0');
  }
  return text[0] == '-' ? -n : n;
}

// A folder of a task in four fields: name, index, unfiled flag, note IDs (space-separated).
constexpr std::size_t kFolderFields = 4;

void AppendFolder(std::vector<std::string>& fields, const SourceFolder& folder) {
  std::string notes;
  for (LNNOTEID id : folder.notes) notes += (notes.empty() ? "" : " ") + std::to_string(id);
  fields.insert(fields.end(), {N(folder.name), std::to_string(folder.index), Flag(folder.unfiled), notes});
}

std::optional<SourceFolder> ParseFolder(const std::vector<std::string>& f, std::size_t at) {
  SourceFolder folder;
  folder.name = W(f[at]);
  const std::optional<long long> index = ParseNumber(f[at + 1]);
  const std::optional<bool> unfiled = ParseFlag(f[at + 2]);
  if (!index || *index < -1 || !unfiled) return std::nullopt;
  folder.index = static_cast<long>(*index);
  folder.unfiled = *unfiled;
  std::size_t start = 0;
  const std::string& notes = f[at + 3];
  while (start < notes.size()) {
    const std::size_t end = std::min(notes.find(' ', start), notes.size());
    const std::optional<long long> id = ParseNumber(notes.substr(start, end - start));
    if (!id || *id <= 0 || *id > 0xFFFFFFFFLL) return std::nullopt;
    folder.notes.push_back(static_cast<LNNOTEID>(*id));
    start = end + 1;
  }
  return folder;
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
                       Flag(s.pdf.allow_annotate), N(s.pdf.paper_size),
                       Flag(s.pdf.encryption_method == EncryptionMethod::Aes256), Flag(s.pdf.embed_attachments),
                       Flag(s.pdf.engine == PdfEngine::Direct), s.journal_path});
}

std::optional<WorkerSettings> DecodeSettings(std::string_view line) {
  const std::vector<std::string> f = DecodeFields(line);
  if (f.size() != 15 || f[0] != kTagSettings) return std::nullopt;
  WorkerSettings s;
  const std::string& mode = f[1];
  if (mode == std::to_string(static_cast<int>(SavingMode::Text))) s.saving_mode = SavingMode::Text;
  else if (mode == std::to_string(static_cast<int>(SavingMode::RtfLow))) s.saving_mode = SavingMode::RtfLow;
  else if (mode == std::to_string(static_cast<int>(SavingMode::RtfBest))) s.saving_mode = SavingMode::RtfBest;
  else return std::nullopt;
  const auto views = ParseFlag(f[2]), encrypt = ParseFlag(f[3]), print = ParseFlag(f[6]),
             copy = ParseFlag(f[7]), modify = ParseFlag(f[8]), annotate = ParseFlag(f[9]),
             aes256 = ParseFlag(f[11]), embed = ParseFlag(f[12]), direct = ParseFlag(f[13]);
  if (!views || !encrypt || !print || !copy || !modify || !annotate || !aes256 || !embed || !direct)
    return std::nullopt;
  s.show_all_views = *views;
  s.pdf.encrypt = *encrypt;
  s.pdf.open_password = W(f[4]);
  s.pdf.permission_password = W(f[5]);
  s.pdf.allow_print = *print;
  s.pdf.allow_copy = *copy;
  s.pdf.allow_modify = *modify;
  s.pdf.allow_annotate = *annotate;
  s.pdf.paper_size = W(f[10]);
  s.pdf.encryption_method = *aes256 ? EncryptionMethod::Aes256 : EncryptionMethod::Rc4;
  s.pdf.embed_attachments = *embed;
  s.pdf.engine = *direct ? PdfEngine::Direct : PdfEngine::Chain;
  s.journal_path = f[14];
  return s;
}

std::string EncodeTask(const WorkerTask& t) {
  std::vector<std::string> fields = {kTagTask, N(t.source_path), N(t.server_name), N(t.destination_root),
                                     N(t.output_folder_name)};
  for (const SourceFolder& folder : t.folders) AppendFolder(fields, folder);
  return EncodeFields(fields);
}

std::optional<WorkerTask> DecodeTask(std::string_view line) {
  const std::vector<std::string> f = DecodeFields(line);
  if (f.size() < 5 || f[0] != kTagTask || (f.size() - 5) % kFolderFields != 0) return std::nullopt;
  WorkerTask t{W(f[1]), W(f[2]), W(f[3]), W(f[4]), {}};
  for (std::size_t i = 5; i < f.size(); i += kFolderFields) {
    std::optional<SourceFolder> folder = ParseFolder(f, i);
    if (!folder) return std::nullopt;
    t.folders.push_back(std::move(*folder));
  }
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
  const std::optional<long long> entry = ParseNumber(f[4]);
  const std::optional<long long> note_id = ParseNumber(f[5]);
  const std::optional<long long> kind = ParseNumber(f[6]);
  const std::optional<bool> named = ParseFlag(f[7]);
  if (!entry || !note_id || *note_id < 0 || *note_id > 0xFFFFFFFFll || !kind || !named) return std::nullopt;
  const ItemKey key{f[1], f[2], f[3], static_cast<long>(*entry), static_cast<std::uint32_t>(*note_id)};
  return std::make_pair(key, ResumeSkip{static_cast<ItemKind>(*kind), *named});
}

std::string EncodeOutcome(const ItemOutcome& o) {
  json attachments = json::array();
  for (const WrittenAttachment& a : o.attachments) attachments.push_back({{"name", N(a.name)}, {"path", a.path}});
  json damaged = json::array();
  for (const std::u16string& a : o.damaged_attachments) damaged.push_back(N(a));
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
                  {"attachments", attachments},
                  {"damage", o.damage},
                  {"damaged_attachments", damaged}};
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
    o.damage = j.at("damage").get<std::vector<std::string>>();
    for (const json& a : j.at("damaged_attachments")) o.damaged_attachments.push_back(W(a.get<std::string>()));
    return o;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace ostrel
