// engine_bench: how long the engine takes to scan a generated bench mailbox, to classify every
// item and read the header fields of its kind, and to export every body in each saving mode.
//   engine_bench [--items N] [--no-bodies]      (default 10000 items)
// Runs in a private temporary machine and runtime folder, removed at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "bench_mailbox.h"
#include "notes/notes_engine.h"
#include "platform/os/text.h"
#include "render/body_export.h"
#include "render/item_reader.h"
#include "render/record_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed wall time since the given point in milliseconds, as a double so that sub-millisecond
// times keep their fraction.
double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Visits every document of the listed folders once (items that sit in several folders are
// read the first time they are met).
long ForEachItem(ostrel::NotesEngine& engine, const std::vector<std::u16string>& folders,
                 const std::function<void(const LNDocument&)>& visit) {
  // Note IDs already visited; their number is the result, so an item listed in several folders
  // counts once.
  std::set<LNNOTEID> seen;
  for (const std::u16string& folder : folders) {
    // The loop runs inside the callback that OpenFolderForList hands the folder's view to, one
    // call per listed folder.
    engine.OpenFolderForList(folder, [&](LNViewFolder& view) {
      for (LNINT i = 0; i < view.GetEntryCount(); ++i) {
        const LNVFEntry entry = view[i];
        // insert reports false for a note ID met in an earlier folder, and that entry is skipped.
        if (!seen.insert(entry.GetNoteID()).second) continue;
        LNDocument doc;
        entry.GetDocument(&doc);
        // Each document is opened before visit and closed after it, so visit gets an open document
        // and must not close it.
        doc.Open(0);
        visit(doc);
        doc.Close();
      }
    });
  }
  return static_cast<long>(seen.size());
}

void ReadFields(const LNDocument& doc) {
  // The fields read are thrown away; only the time of classifying and reading is measured.
  switch (ostrel::ClassifyItem(doc)) {
    case ostrel::ItemKind::Email: ostrel::ReadEmailFields(doc); break;
    case ostrel::ItemKind::Calendar: ostrel::ReadCalendarFields(doc); break;
    case ostrel::ItemKind::Task: ostrel::ReadTaskFields(doc); break;
    case ostrel::ItemKind::Journal: ostrel::ReadJournalFields(doc); break;
    case ostrel::ItemKind::Contact: ostrel::ReadContactFields(doc); break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int items = 10000;
  bool bodies = true;
  for (int i = 1; i < argc; ++i) {
    // --items takes the next argument only when there is one; a trailing --items falls to the
    // usage message.
    if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc) {
      items = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--no-bodies") == 0) {
      bodies = false;
    } else {
      std::fprintf(stderr, "usage: engine_bench [--items N] [--no-bodies]\n");
      return 2;
    }
  }
  ostrel::nsfgen::BenchMailbox mailbox;
  std::string error;
  // The generated mailbox's path is scanned below, and its folder is removed at the end.
  if (!ostrel::nsfgen::MakeBenchMailbox("engine-bench", items, &mailbox, &error)) {
    std::fprintf(stderr, "engine_bench: %s\n", error.c_str());
    return 1;
  }
  const std::string& path = mailbox.path;

  ostrel::NotesEngine engine;
  if (!engine.Initialize()) {
    std::fprintf(stderr, "engine_bench: %s\n", ostrel::N(engine.LastErrorText()).c_str());
    return 1;
  }
  auto t = Clock::now();
  std::vector<std::u16string> folders;
  // The scan fills folders, which every later pass walks, so a failed scan ends the run before any
  // timing is printed.
  if (!engine.ScanMailbox(ostrel::W(path), u"", folders, true)) {
    std::fprintf(stderr, "engine_bench: %s\n", ostrel::N(engine.LastErrorText()).c_str());
    return 1;
  }
  const double scan = Ms(t);

  t = Clock::now();
  const long read = ForEachItem(engine, folders, ReadFields);
  const double fields = Ms(t);

  std::printf("%-26s: %d (generated in %.0f ms)\n", "items", items, mailbox.generateMs);
  std::printf("%-26s: %.2f ms (%zu folders listed)\n", "scan (silent)", scan, folders.size());
  // Guarded against no items read; for example 500 ms over 10000 items prints 50.0 us/item.
  std::printf("%-26s: %.0f ms for %ld items (%.1f us/item)\n", "classify + read fields", fields, read,
              read ? fields * 1000.0 / read : 0.0);

  if (bodies) {
    const struct {
      ostrel::SavingMode mode;
      const char* name;
    } modes[] = {{ostrel::SavingMode::Text, "Text"},
                 {ostrel::SavingMode::RtfLow, "RtfLow"},
                 {ostrel::SavingMode::RtfBest, "RtfBest"}};
    for (const auto& m : modes) {
      // The mode is set on the engine before each pass, and each pass visits every item again, so
      // the three timings cover the same items.
      engine.SetSavingMode(m.mode);
      long long chars = 0;
      t = Clock::now();
      const long n = ForEachItem(engine, folders, [&](const LNDocument& doc) {
        ostrel::ItemBody body;
        ostrel::ExportBody(ostrel::EngineRenderContext(engine), doc, body, false);
        // Counts the RTF text when the body came out as RTF, otherwise the plain text.
        chars += static_cast<long long>(body.isRtf ? body.rtfText.size() : body.plainText.size());
      });
      const double ms = Ms(t);
      const std::string label = std::string("ExportBody ") + m.name;
      std::printf("%-26s: %.0f ms for %ld items (%.1f us/item, %lld chars)\n", label.c_str(), ms, n,
                  n ? ms * 1000.0 / n : 0.0, chars);
    }
  }
  engine.Close();
  // The engine is closed before the mailbox folder is removed.
  std::filesystem::remove_all(mailbox.folder);
  return 0;
}
