#include "conversion/worker.h"

#include <signal.h>

#include <optional>

#include "conversion/conversion_run.h"
#include "conversion/worker_protocol.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/stop_signals.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

// Lines wait in the output's buffer until an item ends (ItemEnded flushes) or the worker reads
// its next input (the input is tied to the output), so that the parent wakes once per item.
void Emit(std::ostream& out, const std::string& line) { out << line << '\n'; }

// The run's events as protocol lines for the parent. The items progress is reported with its
// text at each position, which the engine sets after the text of an item; the body progress at
// each new position, at once, so that the parent's body bar moves while a body is read.
class WorkerEvents : public RunEvents {
 public:
  explicit WorkerEvents(std::ostream& out) : out_(out) {}

  void FolderStarted(const FolderStart& folder) override { Emit(out_, EncodeFolderStart(folder)); }
  void FolderEnded(const FolderEnd& folder) override { Emit(out_, EncodeFolderEnd(folder)); }
  void ItemEnded(const ItemRecord& outcome) override {
    Emit(out_, EncodeOutcome(outcome));
    out_.flush();
  }
  // The parent cannot answer: the folder is skipped, and the parent told.
  std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) override {
    Emit(out_, EncodeTooLong(folder_name));
    return std::nullopt;
  }
  ProgressTarget* ItemsProgress() override { return &items_; }
  ProgressTarget* BodyProgress() override { return &body_; }

 private:
  class BodyLine : public ProgressTarget {
   public:
    explicit BodyLine(std::ostream& out) : out_(out) {}
    void SetPos(int pos) override {
      if (pos == pos_) return;
      pos_ = pos;
      Emit(out_, EncodeBodyProgress(pos));
      out_.flush();
    }
    void SetText(std::u16string_view) override {}
    bool IsVisible() const override { return true; }

   private:
    std::ostream& out_;
    int pos_ = -1;
  };

  class ItemsLine : public ProgressTarget {
   public:
    explicit ItemsLine(std::ostream& out) : out_(out) {}
    void SetPos(int pos) override {
      if (!text_.empty()) Emit(out_, EncodeItemsProgress(text_, pos));
    }
    void SetText(std::u16string_view text) override { text_ = text; }
    bool IsVisible() const override { return true; }

   private:
    std::ostream& out_;
    std::u16string text_;
  };

  std::ostream& out_;
  ItemsLine items_{out_};
  BodyLine body_{out_};
};

void RunTask(NotesEngine& engine, const WorkerSettings& settings, const WorkerTask& task,
             const ResumeIndex& resume, ItemJournal* journal, UserDialogs& dialogs, const StopFlag& stop,
             std::ostream& out) {
  std::vector<std::u16string> listed;
  if (!engine.ScanMailbox(task.source_path, task.server_name, listed, true)) {
    Emit(out, EncodeEnd(SourceState::Failed, engine.LastErrorText()));
    return;
  }
  RunInputs inputs;
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = task.source_path;
  inputs.server_name = task.server_name;
  inputs.folder_list = task.folders;
  inputs.destination_root = task.destination_root;
  inputs.output_folder_name = task.output_folder_name;
  inputs.saving_mode = settings.run.saving_mode;
  inputs.pdf_settings = settings.run.pdf;
  // The parent has counted the source's unfiled documents, and given them a task when they
  // are to be converted.
  inputs.count_unfiled = false;
  WorkerEvents events(out);
  ConversionRun run(engine, inputs, events, dialogs, stop);
  run.SetResume(&resume);
  run.SetJournal(journal);
  run.RunConversion();

  const SourceStatus& status = run.Result().sources.back();
  Emit(out, EncodeEnd(status.status, status.error));
}

}  // namespace

int RunWorker(NotesEngine& engine, std::istream& in, std::ostream& out, std::ostream& err) {
  // Ends with its parent, whose run it belongs to; a Ctrl-C reaches the parent, which stops
  // its workers itself.
  DieWithParent();
  IgnoreSignal(SIGINT);
  in.tie(&out);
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
  engine.SetShowAllViews(settings->run.show_all_views);
  std::string journal_error;
  std::optional<ItemJournal> journal = settings->journal_path.empty()
                                           ? std::nullopt
                                           : ItemJournal::Open(settings->journal_path, &journal_error);
  if (!journal_error.empty()) err << "ostrelconv: " << journal_error << "\n";
  StreamDialogs dialogs(err);
  // One stop for the whole worker: every task after it sees it at once.
  StopFlag stop;
  const StopSignals signals({&stop, &engine.Stop()}, {SIGTERM}, nullptr);  // the parent has said it
  ResumeIndex resume;
  while (!stop.Requested() && std::getline(in, line)) {
    if (const auto skip = DecodeSkip(line)) {
      resume.Add(skip->first, skip->second);
      continue;
    }
    const std::optional<WorkerTask> task = DecodeTask(line);
    if (!task) {
      err << "ostrelconv: the worker got a task it cannot read\n";
      return 2;
    }
    RunTask(engine, *settings, *task, resume, journal ? &*journal : nullptr, dialogs, stop, out);
    resume = ResumeIndex();
  }
  return 0;
}

}  // namespace ostrel
