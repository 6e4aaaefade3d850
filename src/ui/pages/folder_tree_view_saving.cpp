// Page 1's save commands: Save Selected and Save All turn rows of the item list into PDFs
// through the preview rendering, the one save path and the page's own PDF job, on the saving
// thread, in a private run folder of the saving's own.
#include <QPushButton>

#include "naming/backslash_path.h"
#include "notes/notes_thread.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "ui/dialogs/completion_dialog.h"
#include "ui/dialogs/destination_dialog.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/pages/folder_tree_view.h"
#include "ui/widgets/item_grid.h"
#include "ui/main_frame.h"
#include "ui/dialogs/advance_settings_dialog.h"
#include "ui/dialogs/pdf_settings_dialog.h"
#include "ui/qt_text.h"
#include "ui/dialogs/saving_mode_dialog.h"
#include "ui/dialogs/saving_progress_window.h"

namespace ostrel::ui {

namespace {

// The saving progress window as the saving thread sees it: its stop flag (or a stop of the
// engine) read on the GUI thread before each item, its bar moved after each.
class WindowProgress : public PreviewSaveProgress {
 public:
  WindowProgress(CSavingProgressDlg& window, NotesEngine& engine, GuiForwarder& forwarder, PauseGate& gate)
      : window_(window), engine_(engine), forwarder_(forwarder), gate_(gate) {}

  bool StopRequested() override {
    gate_.Pass();
    CSavingProgressDlg* window = &window_;
    return forwarder_.Ask<bool>([window] { return window->StopFlag(); }, true) || engine_.StopRequested();
  }
  void SetPos(int pos) override {
    CSavingProgressDlg* window = &window_;
    forwarder_.Post([window, pos] { window->SetPos(pos); });
  }

 private:
  CSavingProgressDlg& window_;
  NotesEngine& engine_;
  GuiForwarder& forwarder_;
  PauseGate& gate_;
};

std::u16string WithoutTrailingSeparator(std::u16string folder) {
  if (!folder.empty() && folder.back() == kBackslash) folder.pop_back();
  return folder;
}

}  // namespace

void C2MeskFolderTreeView::SaveSelectedItems() { SaveItems(true); }

void C2MeskFolderTreeView::SaveAllItems() { SaveItems(false); }

void C2MeskFolderTreeView::SaveItems(bool selected_only) {
  if (Busy()) return;
  UserDialogs& dialogs = Frame().Dialogs();
  if (grid_->RowCount() == 0) {
    dialogs.ShowMessage(u"No Item(s) selected from left pane to save.", MessageIcon::Information);
    return;
  }
  std::vector<int> rows;
  if (selected_only) {
    rows = grid_->SelectedRows();
    if (rows.empty()) {
      dialogs.ShowMessage(u"Please first select item(s) from list.", MessageIcon::Information);
      return;
    }
  } else {
    for (int r = 0; r < grid_->RowCount(); ++r) rows.push_back(r);
  }
  if (!Frame().CheckGhostscript()) return;
  CDestinationDlg destination(dialogs, this);
  if (Frame().Runner().Exec(destination) != QDialog::Accepted) return;
  CSavingModeDlg mode_dialog(this);
  if (Frame().Runner().Exec(mode_dialog) != QDialog::Accepted) return;
  job_.SetOutputBaseFolder(WithTrailingSeparator(destination.Destination()));
  job_.PrepareFolder(WithTrailingSeparator(destination.OutputFolderName()));
  Frame().Engine().SetSavingMode(mode_dialog.Mode());
  CPdfSettingsDlg settings(dialogs, this);
  if (Frame().Runner().Exec(settings) != QDialog::Accepted) return;

  std::vector<PreviewSaveRow> save_rows;
  for (int r : rows) {
    const ItemRow& row = grid_->Model()->Row(r);
    save_rows.push_back({row.note_id, row.from, row.subject, row.attachment});
  }
  RunSaving(std::move(save_rows), WithAdvanceSettings(settings.Settings()));
}

void C2MeskFolderTreeView::RunSaving(std::vector<PreviewSaveRow> rows, PdfSettings settings) {
  if (scan_or_save_.joinable()) scan_or_save_.join();
  saving_ = true;
  EnableControls(false);
  saving_progress_->ShowProgress();
  Frame().SetRunning(true);
  scan_or_save_ = std::thread([this, rows = std::move(rows), settings = std::move(settings)] {
    NotesEngine& engine = Frame().Engine();
    PreviewSaveResult result;
    try {
      // The saving's work files, job settings file and temporary PDF stay apart from any
      // other conversion's; the folder goes with everything left in it.
      const PrivateRunFolder run_folder;
      NotesThread notes;
      SaveTarget target{&job_.Job(), settings, job_.CurrentOutputFolder(), nullptr};
      WindowProgress progress(*saving_progress_, engine, forwarder_, gate_);
      result = SavePreviewItems(EnginePreviewContext(engine, nullptr), rows, target, progress);
    } catch (const PathError& e) {
      job_dialogs_.ShowMessage(Utf8ToUtf16(e.what()), MessageIcon::Error);
      result.aborted = true;
    }
    forwarder_.Post([this, aborted = result.aborted] { SavingDone(aborted); });
  });
}

void C2MeskFolderTreeView::SavingDone(bool aborted) {
  if (scan_or_save_.joinable()) scan_or_save_.join();
  saving_progress_->HideProgress();
  Frame().SetRunning(false);
  const QString title =
      aborted ? QStringLiteral("Process aborted by user") : QStringLiteral("Saving Complete");
  CCompletionDlg completion(
      title, QString::fromStdString(ToDiskPath(WithoutTrailingSeparator(job_.CurrentOutputFolder()))),
      Frame().Dialogs(), this);
  Frame().Runner().Exec(completion);
  EnableControls(true);
  WorkerEnded(scan_or_save_);
}

}  // namespace ostrel::ui
