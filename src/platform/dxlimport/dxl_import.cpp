#include "platform/dxlimport/dxl_import.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "platform/dxlimport/dxl_file_reader.h"
#include "platform/dxlimport/mailbox_layout.h"
#include "platform/dxlimport/spill_buffer.h"
#include "platform/dxlimport/xml_stream.h"
#include "platform/notesapi/nsf_writer.h"
#include "platform/notesapi/store.h"

namespace ostrel::dxl {

namespace {

namespace fs = std::filesystem;

// A file at out may be replaced only when it is a mailbox (of any layout version, damaged
// or not): anything else is the user's and is left alone.
bool MayReplace(const std::string& out, std::string* error) {
  struct stat st {};
  if (::lstat(out.c_str(), &st) != 0) return true;
  std::shared_ptr<lnapi::Store> store;
  const LNSTATUS status = S_ISREG(st.st_mode) ? lnapi::Store::Open(out, &store) : LNERR_NOT_A_DATABASE;
  if (status == LNERR_NOT_A_DATABASE || status == LNERR_NO_ACCESS) {
    *error = out + " exists and is not a mailbox; it is left as it is";
    return false;
  }
  return true;
}

std::uint64_t FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

}  // namespace

bool ImportDxl(const std::vector<DxlFile>& files, const std::string& out, const DxlImportOptions& options,
               DxlImportSummary* summary, std::string* error) {
  *summary = DxlImportSummary{};
  if (!MayReplace(out, error)) return false;
  NsfWriter writer;
  if (!writer.Create(out, error)) return false;
  const std::string folder = fs::path(out).parent_path().string();
  SpillBuffer spill(folder.empty() ? "." : folder);
  SpillBuffer storage(folder.empty() ? "." : folder);
  MailboxLayout layout;
  std::string title = options.title;
  std::string replica;
  bool ok = true;
  for (std::size_t i = 0; ok && i < files.size(); ++i) {
    XmlStream stream;
    FileContext context{stream,        writer, layout,          spill,           storage,
                        files[i].path, {},     options.damaged, options.conflict};
    for (const MailFolder& f : files[i].folders) context.folders.push_back(layout.Folder(f));
    DxlFileReader reader(std::move(context));
    DxlProgress progress{i, files.size(), files[i].path, 0, FileSize(files[i].path), summary->documents};
    if (options.progress) options.progress(progress);
    ok = stream.Parse(
        files[i].path, reader, options.stop,
        [&](std::uint64_t bytes) {
          if (!options.progress) return;
          progress.bytes = bytes;
          progress.documents = summary->documents + reader.Documents();
          options.progress(progress);
        },
        error);
    summary->documents += reader.Documents();
    summary->repeated += reader.Repeated();
    summary->conflicts += reader.Conflicts();
    summary->damagedItems += reader.DamagedItems();
    if (title.empty()) title = reader.Title();
    if (replica.empty()) replica = reader.ReplicaId();
  }
  // A failure to write explains a parse that ended early better than the parse's message.
  if (!writer.Error().empty()) {
    *error = "cannot write " + out + ": " + writer.Error();
    return false;
  }
  // The writer removes its temporary file when it goes unfinished.
  if (!ok) return false;
  if (title.empty()) title = fs::path(out).stem().string();
  writer.SetTitle(title);
  // The exports of one database share its replica ID: the mailbox takes the first one named.
  if (!replica.empty()) writer.SetReplicaId(replica);
  summary->folders = layout.Write(writer);
  return writer.Finish(error);
}

}  // namespace ostrel::dxl
