/*
 * Turns a source that names DXL exports into the path of a freshly imported mailbox, and passes
 * any other source through unchanged. The constructor only stores the report, folder and stop
 * flag. MailboxFor makes the private folder on first need, passes import progress, damage and
 * conflict messages on to the report, and keeps each mailbox alive in mailboxes_, with its source
 * pair in sources_. The destructor releases the mailboxes before own_folder_ goes.
 */
#include "conversion/imported_sources.h"

namespace ostrel {

ImportedSources::ImportedSources(ImportReport report, std::string folder, const std::atomic<bool>* stop)
    : report_(std::move(report)), folder_(std::move(folder)), stop_(stop) {}

// The mailboxes go before the run folder that holds them.
ImportedSources::~ImportedSources() { mailboxes_.clear(); }

std::optional<std::string> ImportedSources::MailboxFor(const std::string& source, const std::string& server) {
  // A source with a server, or one that is not DXL, is read as it stands, and no folder is made
  // for it.
  if (!server.empty() || !dxl::IsDxlSource(source)) return source;
  if (folder_.empty()) {
    own_folder_ = std::make_unique<PrivateRunFolder>();
    folder_ = own_folder_->Path();
  }
  auto fail = [&](const std::string& error) -> std::optional<std::string> {
    last_error_ = error;
    if (report_.failed) report_.failed(source, error);
    return std::nullopt;
  };
  // A folder of its own per import: two exports of the same name give two mailboxes.
  const std::string folder = JoinPath(folder_, "import" + std::to_string(mailboxes_.size()));
  if (!MakeFolders(folder, 0700)) return fail("cannot make the folder " + folder);
  dxl::DxlImportOptions options;
  options.stop = stop_;
  // Starting from the largest size_t lets the first report (file 0) through; later reports for the
  // same file are dropped, so file_started fires once per file.
  std::size_t started = static_cast<std::size_t>(-1);
  options.progress = [&](const dxl::DxlProgress& p) {
    if (p.file == started) return;
    started = p.file;
    if (report_.file_started) report_.file_started(p.path, p.file, p.files);
  };
  options.damaged = report_.damaged;
  options.conflict = report_.conflict;
  auto mailbox = std::make_unique<dxl::ImportedMailbox>();
  dxl::DxlImportSummary summary;
  std::string error;
  // On failure the mailbox object is discarded and mailboxes_ does not grow.
  if (!mailbox->Import(source, folder, options, &summary, &error)) return fail(error);
  if (report_.imported) report_.imported(source, summary);
  damaged_ += summary.damagedItems;
  mailboxes_.push_back(std::move(mailbox));
  // Pairs and mailboxes are appended together, so they stay in import order.
  sources_.emplace_back(mailboxes_.back()->Path(), source);
  return mailboxes_.back()->Path();
}

}  // namespace ostrel
