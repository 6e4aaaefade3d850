#include "conversion/worker_protocol.h"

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

}  // namespace ostrel
