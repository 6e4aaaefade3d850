/*
 * Lets the print chain produce an unencrypted PDF in a private staging folder, which the converter
 * then finishes (attachments, protection) and moves to its target; MakeStagingFolder comes before
 * the helper runs, FinishStagedPdf after it.
 */
#include "pdf/job/chain_finishing.h"

#include <filesystem>
#include <system_error>

#include "pdf/compose/pdf_move.h"
#include "platform/os/paths.h"

namespace ostrel {

namespace {

constexpr char kStagingFolder[] = "finishing";
constexpr char kFinishedName[] = "finished.tmp";

}  // namespace

PdfFinishing ChainFinishing(const PdfSettings& settings, const std::vector<EmbeddedFile>& attachments) {
  PdfFinishing finishing;
  // Attachments are carried only when the settings ask for them to be embedded.
  if (settings.embed_attachments) finishing.attachments = attachments;
  finishing.protection = ProtectionOf(settings);
  return finishing;
}

PdfSettings ChainJobSettings(PdfSettings settings) {
  settings.encrypt = false;
  settings.open_password.clear();
  settings.permission_password.clear();
  return settings;
}

std::string MakeStagingFolder() {
  const std::string staging = WorkFolder() + kStagingFolder;
  std::error_code ec;
  // Leftovers of an earlier job are removed first, so only this job's PDF can be found; a failed
  // removal is ignored.
  std::filesystem::remove_all(staging, ec);
  EnsurePrivateFolder(staging);
  return staging + "/";
}

std::optional<std::string> FinishStagedPdf(const std::string& staging, const PdfFinishing& finishing,
                                           std::u16string_view target, std::string* error) {
  std::string staged;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(staging, ec))
    if (entry.path().extension() == ".pdf") staged = entry.path();
  if (staged.empty()) {
    if (error) *error = "the print helper left no PDF in " + staging;
    return std::nullopt;
  }
  const std::string finished = staging + kFinishedName;
  if (!FinishPdfFile(staged, std::string(), finishing, finished, error)) return std::nullopt;
  return MovePdf(finished, target, error);
}

}  // namespace ostrel
