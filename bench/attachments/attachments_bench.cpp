// attachments_bench: the time to detach N attachments of one name from one item (1,000 and
// 10,000 unless other counts are given), as the save path does: each gets a unique file name
// (report.pdf, report0.pdf, report1.pdf, ...). The search for a free name goes on where it
// stopped for the previous attachment of that name, so the time should grow linearly with N.
// For contrast, the first count is also detached with a search that starts from the first
// number every time.
//   attachments_bench [N ...]
// Runs in a private temporary machine and runtime folder, removed at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "naming/attachment_paths.h"
#include "naming/backslash_path.h"
#include "notes/ln_text.h"
#include "platform/notesapi/lncppapi.h"
#include "platform/notesapi/nsf_writer.h"
#include "platform/os/text.h"
#include "render/attachments.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

bool WriteMailbox(const std::string& path, int count, std::string* error) {
  ostrel::NsfWriter writer;
  if (!writer.Create(path, error)) return false;
  ostrel::NsfNote note;
  note.items.push_back(ostrel::TextItem("Subject", {"Many reports"}));
  for (int i = 0; i < count; ++i)
    note.attachments.push_back({"report.pdf", "%PDF-1.4 report " + std::to_string(i)});
  writer.AddNote(note);
  writer.AddView("($Inbox)", true, {});
  return writer.Finish(error);
}

// Detaches every attachment of the document into folder, each name searched from the first
// number: the behaviour the remembered search replaces.
int DetachSearchingFromZero(const LNDocument& doc, const std::u16string& folder) {
  LNItemArray attachments;
  doc.GetAttachments(&attachments);
  int saved = 0;
  for (LNINT i = 0; i < attachments.GetCount(); ++i) {
    const LNAttachment a(attachments[i]);
    const std::u16string path =
        ostrel::AttachmentFilePath(folder, ostrel::FromLNString(a.GetAttachmentName()));
    if (a.Detach(LNString(ostrel::ToDiskPath(path))) == LNNOERROR) ++saved;
  }
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) {
    const int n = std::atoi(argv[i]);
    if (n <= 0) {
      std::fprintf(stderr, "usage: attachments_bench [N ...]\n");
      return 2;
    }
    counts.push_back(n);
  }
  if (counts.empty()) counts = {1000, 10000};

  char pattern[] = "/tmp/attachments-bench-XXXXXX";
  if (!::mkdtemp(pattern)) {
    std::perror("attachments_bench: mkdtemp");
    return 1;
  }
  const std::string root = pattern;
  ::setenv("OSTREL_SYSROOT", root.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  LNNotesSession session;
  if (session.Initialize() != LNNOERROR) {
    std::fprintf(stderr, "attachments_bench: the Notes stand-in cannot start\n");
    return 1;
  }

  double first_per_item = 0;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const int n = counts[k];
    const std::string path = root + "/mail" + std::to_string(n) + ".nsf";
    std::string error;
    if (!WriteMailbox(path, n, &error)) {
      std::fprintf(stderr, "attachments_bench: %s\n", error.c_str());
      return 1;
    }
    LNDatabase db;
    session.GetDatabase(path.c_str(), &db);
    db.Open(0);
    LNDocument doc;
    db.GetDocument(0x8FA, &doc);  // the first note ID of a database
    doc.Open(0);

    const std::string out = root + "/out" + std::to_string(n);
    std::filesystem::create_directory(out);
    const ostrel::RenderContext context;
    const auto start = Clock::now();
    const auto saved = static_cast<int>(ostrel::SaveAttachments(context, doc, ostrel::W(out)).size());
    const double seconds = Seconds(start);
    const double per_item = seconds / n;
    if (k == 0) first_per_item = per_item;
    std::printf(
        "%6d same-named attachments: %7.3f s (%.1f us each, %.2fx the first count's per attachment)%s\n", n,
        seconds, per_item * 1e6, per_item / first_per_item, saved == n ? "" : "  SOME NOT SAVED");

    if (k == 0) {
      const std::string naive = root + "/naive" + std::to_string(n);
      std::filesystem::create_directory(naive);
      const auto again = Clock::now();
      DetachSearchingFromZero(doc, ostrel::W(naive));
      std::printf("%6d, each search from the first number: %7.3f s\n", n, Seconds(again));
    }
    doc.Close();
    db.Close();
  }
  session.Term();
  std::filesystem::remove_all(root);
  return 0;
}
