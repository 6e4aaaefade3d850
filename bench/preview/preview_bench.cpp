// Benchmark of page 1 on a large folder: a generated mailbox whose "($All)" view holds at least
// N items (default 10000) is previewed in the real main frame (offscreen, dialogs answered by the test
// hooks); its folder is clicked and the item list fills from the listing thread.
//
// Usage: preview_bench [ITEMS]
// Prints the time from the click to the first rows shown, to the whole list, the number of
// batches the list took them in, and the longest stall of the GUI thread while it filled
// (the longest gap between two turns of its event loop, measured by a 1 ms timer).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "mailbox.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/os/user_dialogs.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/pages/folder_tree_view.h"
#include "ui/widgets/item_grid.h"
#include "ui/main_frame.h"
#include "ui/wizard_host.h"

using namespace ostrel;
using namespace ostrel::ui;

namespace {

template <typename Done>
void RunUntil(Done done) {
  while (!done()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  const int items = argc > 1 ? std::atoi(argv[1]) : 10000;
  QApplication app(argc, argv);

  // "($All)" holds the e-mails, calendar entries and tasks of the bench profile (most of its
  // items): the mailbox grows until the view has the items asked for.
  const std::string mailbox = JoinPath(RuntimeFolder(), "preview_bench.nsf");
  nsfgen::Options options;
  options.profile = "bench";
  options.items = items;
  std::size_t in_all = 0;
  while (in_all < static_cast<std::size_t>(items)) {
    std::vector<nsfgen::SummaryView> summary;
    std::string error;
    if (!nsfgen::Generate(options, mailbox, &summary, &error)) {
      std::fprintf(stderr, "preview_bench: %s\n", error.c_str());
      return 1;
    }
    for (const nsfgen::SummaryView& view : summary)
      if (view.name == "($All)") in_all = view.entries.size();
    options.items += static_cast<int>(items - std::min<std::size_t>(in_all, items)) * 12 / 10 + 1;
  }

  ScriptedDialogs dialogs;
  ScriptedDialogRunner runner;
  std::unique_ptr<CMainFrame> frame = CMainFrame::Create({dialogs, runner, {}});
  if (!frame) return 1;
  frame->resize(1200, 800);
  frame->show();
  C2MeskFolderTreeView* page = frame->Host()->FolderPage();
  frame->Inputs().source_path = Utf8ToUtf16(mailbox);
  frame->ShowNextPage(0);
  RunUntil([&] { return !page->WorkerRunning(); });

  int batches = 0;
  QObject::connect(page->ItemList()->Model(), &QAbstractItemModel::rowsInserted, [&] { ++batches; });
  QElapsedTimer beat;
  qint64 last_beat = 0, longest_stall = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = beat.nsecsElapsed();
    longest_stall = std::max(longest_stall, now - last_beat);
    last_beat = now;
  });

  QElapsedTimer clock;
  clock.start();
  beat.start();
  heartbeat.start(1);
  page->OnFolderClicked(QStringLiteral("($All)"));
  const qint64 click_done = clock.nsecsElapsed();
  RunUntil([&] { return page->ItemList()->RowCount() > 0; });
  const qint64 first_rows = clock.nsecsElapsed();
  RunUntil([&] { return !page->WorkerRunning(); });
  const qint64 all_rows = clock.nsecsElapsed();
  heartbeat.stop();
  longest_stall = std::max(longest_stall, click_done);

  std::printf("preview of a folder of %d items (%d cores):\n", page->ItemList()->RowCount(),
              static_cast<int>(std::thread::hardware_concurrency()));
  std::printf("  click to first rows shown : %8.1f ms\n", first_rows / 1e6);
  std::printf("  click to the whole list   : %8.1f ms (%d batches)\n", all_rows / 1e6, batches);
  std::printf("  longest GUI-thread stall  : %8.1f ms\n", longest_stall / 1e6);
  frame.reset();
  return 0;
}
