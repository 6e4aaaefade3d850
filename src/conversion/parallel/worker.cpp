/*
 * Runs the worker side of a parallel conversion. It reads one settings line, then one task line at
 * a time, converts each task with a ConversionRun and writes the run's progress and results back
 * as encoded protocol lines. WorkerView turns the run's view calls into caption, folder, item and
 * too-long lines and drops the rest. WorkerStop holds the stop request and passes it to whichever
 * run is attached, so a stop that arrives between tasks still reaches the next run.
 */
#include "conversion/parallel/worker.h"

#include <signal.h>
#include <sys/prctl.h>

#include <atomic>
#include <optional>

#include "conversion/conversion_run.h"
#include "conversion/parallel/stop_signals.h"
#include "conversion/parallel/worker_protocol.h"
#include "conversion/run_texts.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

void Emit(std::ostream& out, const std::vector<std::string>& fields) {
  // Flushed after every line so the parent, which polls the pipe, gets each event as it happens
  // rather than when the buffer fills.
  out << EncodeFields(fields) << '\n';
  out.flush();
}

// The run's surface as protocol lines for the parent.
class WorkerView : public RunView {
 public:
  explicit WorkerView(std::ostream& out) : out_(out) {}

  ProgressTarget& Bar(RunBar bar) override {
    switch (bar) {
      case RunBar::Folder: return folder_bar_;
      case RunBar::Item: return item_bar_;
      case RunBar::Body: break;
    }
    // The body bar has no tag, so its text is never sent, and SetPos sends nothing for any bar.
    return body_bar_;
  }
  void ShowBar(RunBar, bool) override {}
  void SetCaption(std::u16string_view text) override { Emit(out_, {kTagCaption, N(text)}); }
  void ShowCaption(bool) override {}
  void ShowStatusList(bool) override {}
  void ClearStatusRows() override {}
  void AddStatusRow(std::u16string_view, std::u16string_view, std::u16string_view) override {}
  void SetStatus(int, std::u16string_view) override {}
  void ShowRunButtons(bool) override {}
  std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) override {
    Emit(out_, {kTagTooLong, N(folder_name)});
    // No new destination, so the run skips the folder: the parent asks the user before it hands
    // out the task, and this line only tells it that the path is still too long.
    return std::nullopt;
  }
  void ShowCompletion(std::u16string_view, std::u16string_view) override {}

 private:
  class LineBar : public ProgressTarget {
   public:
    LineBar(std::ostream& out, const char* tag) : out_(out), tag_(tag) {}
    void SetPos(int) override {}
    void SetText(std::u16string_view text) override {
      if (tag_) Emit(out_, {tag_, N(text)});
    }
    bool IsVisible() const override { return true; }

   private:
    std::ostream& out_;
    const char* tag_;
  };

  std::ostream& out_;
  LineBar folder_bar_{out_, kTagFolder};
  LineBar item_bar_{out_, kTagItem};
  LineBar body_bar_{out_, nullptr};
};

// The stop request of the whole worker, passed on to the run of the current task.
class WorkerStop {
 public:
  void RequestStop() noexcept {
    stop_.store(1);
    if (ConversionRun* run = run_.load()) run->RequestStop();
  }
  bool StopRequested() const noexcept { return stop_.load() != 0; }
  // The run is stored before the flag is checked, so a stop that lands between the two still
  // reaches the run through one path or the other.
  void Attach(ConversionRun* run) noexcept {
    run_.store(run);
    if (run && StopRequested()) run->RequestStop();
  }

 private:
  std::atomic<int> stop_{0};
  std::atomic<ConversionRun*> run_{nullptr};
};

void RunTask(NotesEngine& engine, const WorkerSettings& settings, const WorkerTask& task,
             UserNotifier& notifier, WorkerStop& stop, std::ostream& out) {
  std::vector<std::u16string> listed;
  // On a failed scan the task ends at once as failed, with the engine's error text, and no run is
  // made.
  if (!engine.ScanMailbox(task.source_path, task.server_name, listed, true)) {
    Emit(out, {kTagEnd, N(kStatusFailed), N(engine.LastErrorText())});
    return;
  }
  RunInputs inputs;
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = task.source_path;
  inputs.server_name = task.server_name;
  inputs.folder_list = task.folders;
  inputs.destination_root = task.destination_root;
  inputs.output_folder_name = task.output_folder_name;
  inputs.saving_mode = settings.saving_mode;
  inputs.pdf_settings = settings.pdf;
  WorkerView view(out);
  ConversionRun run(engine, inputs, view, notifier);
  stop.Attach(&run);
  run.RunConversion();
  // Detached before the run goes out of scope, so a later SIGTERM never calls into a destroyed
  // run.
  stop.Attach(nullptr);

  const RunResult& result = run.Result();
  Emit(out, {kTagConverted, std::to_string(result.items_converted)});
  for (const UnsavedItem& item : result.unsaved_items) Emit(out, {kTagUnsaved, N(item.folder), N(item.name), item.reason});
  for (const SkippedFolder& f : result.skipped_folders) Emit(out, {kTagSkipped, N(f.source), N(f.folder), f.reason});
  const SourceStatus& status = result.sources.back();
  Emit(out, {kTagEnd, N(status.status), N(status.error)});
}

}  // namespace

// Returns 1 when the private run folder cannot be made, 2 for a missing settings line or an
// unreadable task, and 0 when the input ends or a stop was requested.
int RunWorker(NotesEngine& engine, std::istream& in, std::ostream& out, std::ostream& err) {
  // Ends with its parent, whose run it belongs to; a Ctrl-C reaches the parent, which stops
  // its workers itself.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ::signal(SIGINT, SIG_IGN);
  // The folder is held for the worker's whole life and is made by emplace, which may throw.
  std::optional<PrivateRunFolder> run_folder;
  try {
    run_folder.emplace();
  } catch (const PathError& e) {
    err << "ostrelconv: " << e.what() << "\n";
    return 1;
  }
  std::string line;
  std::optional<WorkerSettings> settings;
  if (std::getline(in, line)) settings = DecodeSettings(line);
  if (!settings) {
    err << "ostrelconv: --worker is started by a conversion with --jobs, not by hand\n";
    return 2;
  }
  engine.SetShowAllViews(settings->show_all_views);
  StreamNotifier notifier(err);
  WorkerStop stop;
  // Only SIGTERM is handled, since SIGINT is ignored above. It is quiet because the parent tells
  // the user about the stop.
  StopSignals<WorkerStop> signals(stop, {SIGTERM}, true);  // the parent has said it
  // The flag is checked before each read, so after a stop the current task finishes and no further
  // task is taken.
  while (!stop.StopRequested() && std::getline(in, line)) {
    const std::optional<WorkerTask> task = DecodeTask(line);
    if (!task) {
      err << "ostrelconv: the worker got a task it cannot read\n";
      return 2;
    }
    RunTask(engine, *settings, *task, notifier, stop, out);
  }
  return 0;
}

}  // namespace ostrel
