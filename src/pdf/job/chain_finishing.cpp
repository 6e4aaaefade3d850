#include "pdf/job/chain_finishing.h"

#include <filesystem>
#include <system_error>

#include "pdf/compose/pdf_move.h"
#include "platform/os/paths.h"

namespace ostrel {

namespace {

constexpr char kStagingFolder[] = "finishing";
constexpr char kFinishedName[] = "finished.tmp";

// The PDF password as Ghostscript was given it: one byte per character.
std::string SingleByte(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(static_cast<char>(c));
  return out;
}

}  // namespace

PdfFinishing ChainFinishing(const PdfSettings& settings, const std::vector<EmbeddedFile>& attachments) {
  PdfFinishing finishing;
  if (settings.embed_attachments) finishing.attachments = attachments;
  const auto protection = ProtectionOf(settings);
  if (protection && protection->method == EncryptionMethod::Aes256) finishing.protection = protection;
  return finishing;
}

std::string MakeStagingFolder() {
  const std::string staging = WorkFolder() + kStagingFolder;
  std::error_code ec;
  std::filesystem::remove_all(staging, ec);
  EnsurePrivateFolder(staging);
  return staging + "/";
}

std::optional<std::string> FinishStagedPdf(const std::string& staging, const PdfSettings& settings,
                                           const PdfFinishing& finishing, std::u16string_view target,
                                           std::string* error) {
  std::string staged;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(staging, ec))
    if (entry.path().extension() == ".pdf") staged = entry.path();
  if (staged.empty()) {
    if (error) *error = "the print helper left no PDF in " + staging;
    return std::nullopt;
  }
  const auto protection = ProtectionOf(settings);
  const std::string password = protection ? SingleByte(protection->owner_password) : std::string();
  const std::string finished = staging + kFinishedName;
  if (!FinishPdfFile(staged, password, finishing, finished, error)) return std::nullopt;
  return MovePdf(finished, target, error);
}

}  // namespace ostrel
