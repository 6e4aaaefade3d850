// Opening a database file with the Notes stand-in: any bytes are written to a ".nsf" file that
// is opened and read like the converter reads it (views and their entries, documents, every
// item by its type, attachments detached). Damaged files must fail with a status, never crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/notesapi/lncppapi.h"

namespace {

// The temporary folder made once in LLVMFuzzerInitialize. It holds the written database, is the
// target for detached attachments and is given as OSTREL_SYSROOT. It is removed when the process
// exits.
std::string g_folder;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Only the listed item types are read. Any other type is skipped. Every attachment is detached to
// the same path, so each detach overwrites the one before it.
void ReadItem(const LNItem& item) {
  LNString text;
  switch (item.GetType()) {
    case LNITEMTYPE_TEXT: LNText(item).GetText(&text); break;
    case LNITEMTYPE_DATETIMES: LNDatetimes(item).GetText(&text); break;
    case LNITEMTYPE_NUMBERS: LNNumbers(item).GetText(&text); break;
    case LNITEMTYPE_RICHTEXT: LNRichText(item).GetText(&text); break;
    case LNITEMTYPE_ATTACHMENT: {
      const LNAttachment attachment(item);
      (void)attachment.GetAttachmentName();
      (void)attachment.GetFileSize();
      attachment.Detach((g_folder + "/detached").c_str());
      break;
    }
    default: break;
  }
}

// A document that fails to open is skipped without any check. Only the first 64 items are read,
// which bounds the work one input can cause. The results of GetAttachments and GetDateSent are not
// looked at: the calls only have to return.
void ReadDocument(LNDocument doc) {
  if (doc.Open() != LNNOERROR) return;
  (void)doc.GetSize();
  LNItemArray items;
  if (doc.GetItems(&items) == LNNOERROR)
    for (LNINT i = 0; i < items.GetCount() && i < 64; ++i) ReadItem(items[i]);
  LNItemArray attachments;
  doc.GetAttachments(&attachments);
  LNDatetime sent;
  LNMailMessage(doc).GetDateSent(&sent);
  doc.Close();
}

}  // namespace

// OSTREL_SYSROOT is set before the session is initialized, so initialization already sees the
// temporary folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/ostrel-nsf-fuzz-XXXXXX";
  Check(::mkdtemp(pattern) != nullptr);
  g_folder = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
  });
  ::setenv("OSTREL_SYSROOT", g_folder.c_str(), 1);
  LNNotesSession session;
  Check(session.Initialize() == LNNOERROR);
  return 0;
}

// Each input overwrites the same file. GetDatabase has to succeed whatever the bytes are, because
// damage must only show at Open, and a failed Open must leave the database closed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = g_folder + "/fuzz.nsf";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr);
  Check(std::fwrite(data, 1, size, f) == size);
  Check(std::fclose(f) == 0);

  LNNotesSession session;
  LNDatabase db;
  Check(session.GetDatabase(path.c_str(), &db) == LNNOERROR);
  if (db.Open() != LNNOERROR) {
    Check(!db.IsOpen());
    return 0;
  }
  LNViewFolderArray views;
  if (db.GetViewFolders(&views) == LNNOERROR) {
    // At most 16 views and 32 entries of each view are read, so a file that claims huge counts
    // cannot stall a run.
    for (LNINT v = 0; v < views.GetCount() && v < 16; ++v) {
      LNViewFolder view = views[v];
      (void)view.GetName();
      (void)view.GetEntryCount();
      if (view.Open() != LNNOERROR) continue;
      for (LNINT e = 0; e < view.GetEntryCount() && e < 32; ++e) {
        LNVFEntry entry;
        LNDocument doc;
        if (view.GetEntry(e, &entry) == LNNOERROR && entry.GetDocument(&doc) == LNNOERROR) ReadDocument(doc);
      }
      view.Close();
    }
  }
  // Note ids 1 to 4 are also read directly, which reaches documents that no view lists.
  for (LNNOTEID id = 1; id <= 4; ++id) {
    LNDocument doc;
    if (db.GetDocument(id, &doc) == LNNOERROR) ReadDocument(doc);
  }
  db.Close();
  return 0;
}
