/*
 * Keeps the saving wizard's CSV report for one run. The constructor makes the report folder and
 * opens a file named for the run's start time. Each item that ends is remembered and, if the
 * writer started, appended with its source under its shown name. NameNotReached then appends a row
 * for each census item that never ended. Failing to make the folder or to start the writer leaves
 * no writer, with error_ saying why, and later rows are skipped.
 */
#include "ui/pages/wizard_report.h"

#include <stdlib.h>

#include <unistd.h>

#include <ctime>

#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "report/item_journal.h"
#include "report/record_view.h"

namespace ostrel::ui {

namespace {

// "run-2026-12-14-013502": the local time the run began, to the second.
std::string RunFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  return std::string("run-") + stamp;
}

}  // namespace

std::string WizardReportFolder() {
  const char* state = ::getenv("XDG_STATE_HOME");
  const char* home = ::getenv("HOME");
  // XDG_STATE_HOME counts only when it is an absolute path; otherwise HOME/.local/state is used.
  std::string root = state && *state == '/' ? state : std::string(home ? home : "") + "/.local/state";
  return root + "/ostrel/reports";
}

WizardReport::WizardReport(const std::string& destination, const std::string& output_folder,
                           std::string password)
    : destination_(destination), password_(std::move(password)) {
  const std::string folder = WizardReportFolder();
  if (!MakeFolders(folder, 0700)) {
    error_ = "cannot make the folder " + folder;
    return;
  }
  // Two runs started in the same second get names of their own.
  std::string path = folder + "/" + RunFileName() + ".csv";
  // The stamp is read again on every try, so the loop goes from the plain name to -1, -2 and on
  // until a name is free.
  for (int n = 1; ::access(path.c_str(), F_OK) == 0; ++n)
    path = folder + "/" + RunFileName() + "-" + std::to_string(n) + ".csv";
  if (std::optional<ReportWriter> writer =
          ReportWriter::Start(path, RunRecord{destination, output_folder, FileClockNow()}, {}, &error_))
    writer_.emplace(std::move(*writer));
}

std::string WizardReport::NameOf(const std::string& run_path) const {
  return names_ ? Utf16ToUtf8(names_(Utf8ToUtf16(run_path))) : run_path;
}

void WizardReport::ItemEnded(const ItemRecord& outcome) {
  // The key is recorded even without a writer, so NameNotReached still skips the items that ended.
  ended_.Add(outcome.key);
  if (writer_) Append(ReportView(outcome, destination_, NameOf(outcome.key.source), password_));
}

// A record that cannot be written ends the report there; Error() says why.
void WizardReport::Append(const ItemRecord& record) {
  if (writer_) writer_->Append(record);
}

// Returns how many items were named as not reached.
long WizardReport::NameNotReached(const RunCensus& census, const RunResult& result) {
  long named = 0;
  ForEachNotReached(
      census, result, [this](const ItemKey& origin) { return ended_.Contains(origin); },
      [&](const ItemKey& origin, const std::string& reason) {
        Append(NotReachedRecord(origin, NameOf(origin.source), reason));
        ++named;
      });
  return named;
}

}  // namespace ostrel::ui
