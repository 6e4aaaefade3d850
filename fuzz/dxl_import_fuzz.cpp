// Importing a DXL export: any bytes as an export file, imported into a mailbox. A file that
// cannot be imported fails with a message naming it and leaves nothing behind (no mailbox,
// no temporary file); a mailbox that is written opens, and every item of every listed
// document reads without a crash.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dxlimport/dxl_import.h"
#include "platform/notesapi/lncppapi.h"

namespace {

std::string g_root, g_folder;  // the machine folder, and the folder of the export and mailbox

void Check(bool ok) {
  if (!ok) std::abort();
}

void ReadItem(const LNItem& item) {
  LNString text;
  switch (item.GetType()) {
    case LNITEMTYPE_TEXT: Check(LNText(item).GetText(&text) == LNNOERROR); break;
    case LNITEMTYPE_DATETIMES: Check(LNDatetimes(item).GetText(&text) == LNNOERROR); break;
    case LNITEMTYPE_NUMBERS: Check(LNNumbers(item).GetText(&text) == LNNOERROR); break;
    case LNITEMTYPE_RICHTEXT: {
      // Stored markup is well-formed (the import writes it): it reads, or is marked damaged.
      const LNSTATUS st = LNRichText(item).GetText(&text);
      Check(st == LNNOERROR || st == LNWARN_TOO_MUCH_TEXT || st == LNERR_RICHTEXT_CORRUPT);
      break;
    }
    case LNITEMTYPE_ATTACHMENT: LNAttachment(item).Detach((g_folder + "/detached").c_str()); break;
    default: break;
  }
}

std::size_t Entries(const std::string& folder) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.path().filename() != "detached";
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/ostrel-dxl-fuzz-XXXXXX";
  Check(::mkdtemp(pattern) != nullptr);
  g_root = pattern;
  g_folder = g_root + "/work";
  Check(std::filesystem::create_directory(g_folder));
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
  });
  ::setenv("OSTREL_SYSROOT", g_root.c_str(), 1);
  LNNotesSession session;
  Check(session.Initialize() == LNNOERROR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source = g_folder + "/Inbox.dxl", out = g_folder + "/out.nsf";
  std::filesystem::remove(out);
  std::FILE* f = std::fopen(source.c_str(), "wb");
  Check(f != nullptr);
  Check(std::fwrite(data, 1, size, f) == size);
  Check(std::fclose(f) == 0);

  std::vector<ostrel::dxl::DxlFile> files;
  std::string error;
  Check(ostrel::dxl::ExpandSources({{source, ""}}, &files, &error));
  ostrel::dxl::DxlImportSummary summary;
  if (!ostrel::dxl::ImportDxl(files, out, {}, &summary, &error)) {
    Check(error.rfind(source + ":", 0) == 0);
    Check(Entries(g_folder) == 1);  // the export alone
    return 0;
  }
  Check(Entries(g_folder) == 2);
  LNNotesSession session;
  LNDatabase db;
  Check(session.GetDatabase(out.c_str(), &db) == LNNOERROR && db.Open() == LNNOERROR);
  LNViewFolderArray views;
  Check(db.GetViewFolders(&views) == LNNOERROR);
  for (LNINT v = 0; v < views.GetCount(); ++v) {
    LNViewFolder view = views[v];
    Check(view.Open() == LNNOERROR);
    for (LNINT e = 0; e < view.GetEntryCount() && e < 32; ++e) {
      LNDocument doc;
      Check(view[e].GetDocument(&doc) == LNNOERROR && doc.Open() == LNNOERROR);
      LNItemArray items;
      Check(doc.GetItems(&items) == LNNOERROR);
      for (LNINT i = 0; i < items.GetCount() && i < 64; ++i) ReadItem(items[i]);
      doc.Close();
    }
    view.Close();
  }
  db.Close();
  return 0;
}
