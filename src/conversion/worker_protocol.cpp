#include "conversion/worker_protocol.h"

#include <algorithm>

#include "platform/os/text.h"

namespace ostrel {

namespace {

constexpr char kTagSettings[] = "settings";
constexpr char kTagTask[] = "task";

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
                       Flag(s.pdf.engine == PdfEngine::Direct)});
}

std::optional<WorkerSettings> DecodeSettings(std::string_view line) {
  const std::vector<std::string> f = DecodeFields(line);
  if (f.size() != 14 || f[0] != kTagSettings) return std::nullopt;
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

// Fields: tag, kind, output folder, name, PDF produced, reason, number of damage texts, the
// damage texts, then the damaged attachments.
std::string EncodeOutcome(const ItemOutcome& o) {
  std::vector<std::string> fields = {kTagOutcome, std::to_string(static_cast<int>(o.kind)), N(o.output_folder),
                                     N(o.name), Flag(o.pdf_produced), o.reason, std::to_string(o.damage.size())};
  fields.insert(fields.end(), o.damage.begin(), o.damage.end());
  for (const std::u16string& a : o.damaged_attachments) fields.push_back(N(a));
  return EncodeFields(fields);
}

std::optional<ItemOutcome> DecodeOutcome(const std::vector<std::string>& f) {
  if (f.size() < 7 || f[0] != kTagOutcome) return std::nullopt;
  const std::optional<long long> kind = ParseNumber(f[1]);
  const std::optional<bool> produced = ParseFlag(f[4]);
  const std::optional<long long> damage = ParseNumber(f[6]);
  if (!kind || !produced || !damage || *damage < 0 || static_cast<std::size_t>(*damage) > f.size() - 7)
    return std::nullopt;
  ItemOutcome o;
  o.kind = static_cast<ItemKind>(*kind);
  o.output_folder = W(f[2]);
  o.name = W(f[3]);
  o.pdf_produced = *produced;
  o.reason = f[5];
  const std::size_t attachments = 7 + static_cast<std::size_t>(*damage);
  o.damage.assign(f.begin() + 7, f.begin() + static_cast<std::ptrdiff_t>(attachments));
  for (std::size_t i = attachments; i < f.size(); ++i) o.damaged_attachments.push_back(W(f[i]));
  return o;
}

}  // namespace ostrel
