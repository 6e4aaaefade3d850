/*
 * Gives each source the path a run should read: non-DXL sources and any server run keep the source
 * itself, while a DXL export is imported into a mailbox under a private folder made on first use,
 * and the mailbox is kept by this object.
 */
#include "cli/imported_sources.h"

#include "platform/os/control_text.h"

namespace ostrel::cli {

std::optional<std::string> ImportedSources::MailboxFor(const std::string& source, const std::string& server) {
  if (!server.empty() || !dxl::IsDxlSource(source)) return source;
  if (!folder_) folder_ = std::make_unique<PrivateRunFolder>();
  // A folder of its own per import: two exports of the same name give two mailboxes.
  const std::string folder = JoinPath(folder_->Path(), "import" + std::to_string(mailboxes_.size()));
  if (!MakeFolders(folder, 0700)) {
    err_ << "ostrelconv: cannot make the folder " << folder << "\n";
    return std::nullopt;
  }
  dxl::DxlImportOptions options;
  // Starts at the largest size_t so file 0 is printed; later progress on the same file prints
  // nothing.
  std::size_t shown = static_cast<std::size_t>(-1);
  options.progress = [&](const dxl::DxlProgress& p) {
    if (p.file == shown) return;
    shown = p.file;
    err_ << "Importing " << Printable(p.path) << " (" << p.file + 1 << " of " << p.files << ")\n";
  };
  options.damaged = [&](const std::string& message) { err_ << "ostrelconv: damaged item: " << message << "\n"; };
  auto mailbox = std::make_unique<dxl::ImportedMailbox>();
  dxl::DxlImportSummary summary;
  std::string error;
  if (!mailbox->Import(source, folder, options, &summary, &error)) {
    err_ << "ostrelconv: cannot import " << Printable(source) << ": " << Printable(error) << "\n";
    return std::nullopt;
  }
  err_ << "Imported " << summary.documents << " documents from " << Printable(source) << ", "
       << summary.damagedItems << " items marked damaged\n";
  damaged_ += summary.damagedItems;
  mailboxes_.push_back(std::move(mailbox));
  return mailboxes_.back()->Path();
}

}  // namespace ostrel::cli
