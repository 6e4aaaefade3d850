// gui_stall_bench: how long the wizard's GUI thread is kept from its events while a run
// works. The real main window exports the given mailboxes (dialogs answered by the test hooks,
// the run on the real print chain) while a 10 ms timer on the GUI thread notes the gaps between
// its ticks; the largest gap is the longest stall a user would feel. Beside each gap the GUI
// thread's own CPU time in it tells work of the wizard from waiting for a core that the print
// chain's processes (or anything else on the machine) hold.
//   gui_stall_bench DEST WORKERS MAILBOX.nsf...
// scripts/bench_gui.sh prepares a private machine side with the printer and a mailbox.
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/text.h"
#include "ui/app_profile.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/main_frame.h"
#include "ui/pages/save_view.h"
#include "ui/pages/welcome_view.h"
#include "ui/wizard_host.h"
#include "ui/pages/wizard_run.h"

using namespace ostrel;
using namespace ostrel::ui;

namespace {

void ClickOk(QDialog& dialog) {
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) box->button(QDialogButtonBox::Ok)->click();
}

// CPU time of the calling thread, in microseconds.
qint64 ThreadCpuMicros() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<qint64>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

double Percentile(std::vector<qint64> gaps, double p) {
  if (gaps.empty()) return 0;
  std::sort(gaps.begin(), gaps.end());
  return static_cast<double>(gaps[static_cast<std::size_t>(p * static_cast<double>(gaps.size() - 1))]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: gui_stall_bench DEST WORKERS MAILBOX.nsf...\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::u16string dest = Utf8ToUtf16(argv[1]);
  const int workers = std::atoi(argv[2]);
  std::vector<std::u16string> mailboxes;
  for (int i = 3; i < argc; ++i) mailboxes.push_back(Utf8ToUtf16(argv[i]));
  WriteProfileInt(u"CDlgAdvancesETTINGS", u"Workers", static_cast<std::uint32_t>(workers));

  ScriptedDialogs dialogs;
  ScriptedDialogRunner runner;
  std::unique_ptr<CMainFrame> frame =
      CMainFrame::Create({dialogs, runner, ConversionRunFactory(JoinPath(ExecutableFolder(), "ostrelconv"))});
  if (!frame) return 1;
  frame->resize(1200, 760);
  frame->show();
  C1MeskWelcomeView* sources = frame->Host()->WelcomePage();
  C3MeskSaveNsfToPst* saving = frame->Host()->SavePage();
  dialogs.file_choices = {mailboxes};
  sources->AddFiles();
  dialogs.folder_choices = {dest};
  // Destination (through its browse button), PDF settings, saving mode, completion.
  runner.actions = {[](QDialog& d) {
                      d.findChild<QToolButton*>()->click();
                      ClickOk(d);
                    },
                    ClickOk, ClickOk, ClickOk};

  std::vector<qint64> gaps, busy;  // microseconds between ticks, and the GUI thread's CPU time in them
  QElapsedTimer clock;
  qint64 last = -1, last_cpu = 0;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  QElapsedTimer run_clock;  // from the worker's start
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    const qint64 cpu = ThreadCpuMicros();
    if (saving->WorkerRunning()) {
      if (!run_clock.isValid()) run_clock.start();
      if (last >= 0) {
        gaps.push_back((now - last) / 1000);
        busy.push_back(cpu - last_cpu);
      }
    }
    last = now;
    last_cpu = cpu;
  });
  QObject::connect(saving, &C3MeskSaveNsfToPst::RunEnded, &app, [&] {
    const double seconds = static_cast<double>(run_clock.elapsed()) / 1000.0;
    long pdfs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1]))
      pdfs += entry.path().extension() == ".pdf" ? 1 : 0;
    ticker.stop();
    const auto longest_at = std::max_element(gaps.begin(), gaps.end());
    const qint64 longest = longest_at == gaps.end() ? 0 : *longest_at;
    const qint64 longest_busy =
        longest_at == gaps.end() ? 0 : busy[static_cast<std::size_t>(longest_at - gaps.begin())];
    const qint64 most_busy = busy.empty() ? 0 : *std::max_element(busy.begin(), busy.end());
    long over = 0;
    for (qint64 g : gaps) over += g > 50000 ? 1 : 0;
    std::printf(
        "workers %d: %ld PDFs in %.1f s, %zu ticks, gap p50 %.1f ms, p99 %.1f ms, longest %.1f ms "
        "(GUI thread busy %.1f ms of it), %ld gaps over 50 ms; longest GUI thread work between ticks "
        "%.1f ms\n",
        workers, pdfs, seconds, gaps.size(), Percentile(gaps, 0.5) / 1000, Percentile(gaps, 0.99) / 1000,
        static_cast<double>(longest) / 1000, static_cast<double>(longest_busy) / 1000, over,
        static_cast<double>(most_busy) / 1000);
    std::fflush(stdout);
    QApplication::exit(0);  // not quit(): that would meet the close guard's question
  });
  clock.start();
  ticker.start(10);
  sources->OnNextStep();
  // A run that has not started after the page's quiet wait never will: say what stopped it.
  QTimer::singleShot(10000, &app, [&] {
    if (run_clock.isValid()) return;
    std::fprintf(stderr, "gui_stall_bench: the run did not start\n");
    for (const QString& title : runner.shown) std::fprintf(stderr, "  dialog: %s\n", qPrintable(title));
    for (const auto& m : dialogs.messages)
      std::fprintf(stderr, "  message: %s\n", Utf16ToUtf8(m.text).c_str());
    QApplication::exit(1);
  });
  return QApplication::exec();
}
