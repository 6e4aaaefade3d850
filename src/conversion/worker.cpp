#include "conversion/worker.h"

#include <signal.h>

#include <optional>

#include "conversion/conversion_run.h"
#include "conversion/run_texts.h"
#include "conversion/worker_protocol.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/stop_signals.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

// Lines wait in the output's buffer until an item ends (ItemEnded flushes) or the worker reads
// its next input (the input is tied to the output), so that the parent wakes once per item.
void Emit(std::ostream& out, const std::vector<std::string>& fields) { out << EncodeFields(fields) << '\n'; }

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
    return std::nullopt;
  }
  void ShowCompletion(std::u16string_view, std::u16string_view) override {}
  void FolderStarted(std::u16string_view source, std::u16string_view folder) override {
    Emit(out_, {kTagFolderStarted, N(source), N(folder)});
  }
  void ItemEnded(const ItemOutcome& outcome) override {
    out_ << EncodeOutcome(outcome) << '\n';
    out_.flush();
  }

 private:
  // A bar as protocol lines under tag (none: the bar is not reported). The folder bar's text
  // marks the start of a folder. The item bar reports its text with each position, which the
  // engine sets after the text of an item.
  class LineBar : public ProgressTarget {
   public:
    LineBar(std::ostream& out, const char* tag, bool with_pos = false) : out_(out), tag_(tag), with_pos_(with_pos) {}
    void SetPos(int pos) override {
      if (tag_ && with_pos_ && !text_.empty()) Emit(out_, {tag_, N(text_), std::to_string(pos)});
    }
    void SetText(std::u16string_view text) override {
      if (with_pos_) {
        text_ = text;
      } else if (tag_) {
        Emit(out_, {tag_, N(text)});
      }
    }
    bool IsVisible() const override { return true; }

   private:
    std::ostream& out_;
    const char* tag_;
    bool with_pos_;
    std::u16string text_;
  };

  std::ostream& out_;
  LineBar folder_bar_{out_, kTagFolder};
  LineBar item_bar_{out_, kTagItem, true};
  LineBar body_bar_{out_, nullptr};
};

void RunTask(NotesEngine& engine, const WorkerSettings& settings, const WorkerTask& task, const ResumeIndex& resume,
             ItemJournal* journal, UserDialogs& dialogs, const StopFlag& stop, std::ostream& out) {
  std::vector<std::u16string> listed;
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
  // The parent has counted the source's unfiled documents, and given them a task when they
  // are to be converted.
  inputs.count_unfiled = false;
  WorkerView view(out);
  ConversionRun run(engine, inputs, view, dialogs, stop);
  run.SetResume(&resume);
  run.SetJournal(journal);
  run.RunConversion();

  const RunResult& result = run.Result();
  for (const SkippedFolder& f : result.skipped_folders) Emit(out, {kTagSkipped, N(f.source), N(f.folder), f.reason});
  for (const SkippedFolder& f : result.incomplete_folders)
    Emit(out, {kTagIncomplete, N(f.source), N(f.folder), f.reason});
  const SourceStatus& status = result.sources.back();
  Emit(out, {kTagEnd, N(status.status), N(status.error)});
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
  engine.SetShowAllViews(settings->show_all_views);
  std::string journal_error;
  std::optional<ItemJournal> journal =
      settings->journal_path.empty() ? std::nullopt : ItemJournal::Open(settings->journal_path, &journal_error);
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
