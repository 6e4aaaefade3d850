// notesapi_bench: prints how long generating a bench mailbox, opening it and listing its
// views and folders, and reading every document take.
//   notesapi_bench [ITEMS]   (default 10000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "bench_mailbox.h"
#include "platform/notesapi/lncppapi.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int items = argc > 1 ? std::atoi(argv[1]) : 10000;
  ostrel::nsfgen::BenchMailbox mailbox;
  std::string error;
  if (!ostrel::nsfgen::MakeBenchMailbox("notesapi-bench", items, &mailbox, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string& path = mailbox.path;
  struct stat st {};
  ::stat(path.c_str(), &st);

  LNNotesSession session;
  if (session.Initialize()) return 1;
  auto t = Clock::now();
  LNDatabase db;
  LNViewFolderArray views;
  long entries = 0;
  session.GetDatabase(path.c_str(), &db);
  if (db.Open() || db.GetViewFolders(&views, TRUE)) return 1;
  for (LNINT i = 0; i < views.GetCount(); ++i) {
    LNViewFolder vf = views[i];
    vf.Open(0);
    entries += vf.GetEntryCount();
    vf.Close();
  }
  const double list = Ms(t);

  t = Clock::now();
  LNViewFolder all;
  db.GetViewFolder("($All)", &all);
  all.Open(0);
  long bytes = 0;
  for (LNINT i = 0; i < all.GetEntryCount(); ++i) {
    LNDocument doc;
    all[i].GetDocument(&doc);
    doc.Open(0);
    LNRichText body;
    if (doc.GetItem("Body", &body) == 0) {
      LNRTCursor start, end;
      body.GetCursor(&start);
      body.GetEndCursor(&end);
      LNString piece;
      while (true) {
        const LNSTATUS s = body.GetText(start, end, &piece, &start);
        bytes += piece.GetBufLength();
        if (s != LNWARN_TOO_MUCH_TEXT) break;
      }
    }
    doc.Close();
  }
  const double read = Ms(t);
  const LNINT allCount = all.GetEntryCount();
  db.Close();
  session.Term(0);

  std::printf("items generated           : %d\n", items);
  std::printf("database size             : %.1f MB\n", static_cast<double>(st.st_size) / 1e6);
  std::printf("generate (nsfgen bench)   : %.0f ms\n", mailbox.generateMs);
  std::printf("open + list %d views      : %.2f ms (%ld entries)\n", views.GetCount(), list, entries);
  std::printf("read all %d docs of ($All): %.0f ms (%ld bytes of body text)\n", allCount, read, bytes);
  std::filesystem::remove_all(mailbox.folder);
  return 0;
}
