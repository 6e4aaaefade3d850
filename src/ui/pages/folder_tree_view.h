// C2MeskFolderTreeView: page 1 of the wizard, the preview of the one NSF file chosen with
// Preview on page 0 ("Folder Selection"). Three panes in two splitters: the folder tree with a
// check box at every folder, the item list of the folder last clicked, and the preview of the
// item last clicked. From here the user exports the ticked folders (Export, to page 2) or saves
// chosen items of the list straight to PDF (Save Selected, Save All).
//
// The folder scan, the item listing and the saving run on worker threads; they reach the
// page's controls only through the page's GuiForwarder and wait at its pause gate while the
// user is asked whether to stop. The preview of a clicked item is rendered on the GUI thread.
// At most one worker runs at a time: the controls that start work are disabled while one runs.
#pragma once

#include <QString>
#include <memory>
#include <thread>
#include <vector>

#include "conversion/imported_sources.h"
#include "conversion/run_job.h"
#include "conversion/source_folder.h"
#include "render/preview_saving.h"
#include "ui/pages/common_base_view.h"
#include "ui/dialogs/forwarded_dialogs.h"
#include "ui/gui_forwarder.h"
#include "ui/dialogs/large_body_dialog.h"
#include "ui/pause_gate.h"

class QPushButton;

namespace ostrel::ui {

class CFolderTree;
class CItemGrid;
class CKeptSplitter;
class CPreviewPane;
class CSavingProgressDlg;

class C2MeskFolderTreeView : public CMeskCommonBaseView {
  Q_OBJECT

 public:
  // Control ids of the page's own controls.
  static constexpr int kTreeId = 4101;
  static constexpr int kOuterSplitterId = 61191;
  static constexpr int kInnerSplitterId = 59397;

  C2MeskFolderTreeView(CMainFrame& frame, QWidget* parent);
  ~C2MeskFolderTreeView() override;

  // Export of the ticked folders: destination, PDF settings, then page 2.
  void OnNextStep() override;
  void OnBackStep() override;
  // Asks whether to stop the scan or listing while the page's workers wait.
  void OnStopStep() override;
  // Clears the panes and starts the folder scan of the chosen file.
  int OnPageActivated() override;
  int OnKey(KeyKind kind, int key) override;
  bool PreTranslateInput(QEvent* event) override;

  // UWM_FOLDER_CLICKED: lists the folder's items on the listing thread.
  void OnFolderClicked(const QString& path);
  // UWM_ITEM_CLICKED: renders the row's item into the preview pane.
  void OnItemClicked(int row);
  // The save commands (buttons 123 and 124).
  void SaveSelectedItems();
  void SaveAllItems();

  // Set while no scan, listing or saving runs; the hot keys S, V and E act only then.
  bool ControlsEnabled() const { return controls_enabled_; }
  bool WorkerRunning() const { return scan_or_save_.joinable() || listing_.joinable(); }
  bool Saving() const { return saving_; }

  CFolderTree* Tree() const { return tree_; }
  CItemGrid* ItemList() const { return grid_; }
  CPreviewPane* Pane() const { return pane_; }
  QPushButton* SaveAllButton() const { return save_all_; }
  QPushButton* SaveSelectedButton() const { return save_selected_; }
  CSavingProgressDlg* SavingProgress() const { return saving_progress_; }
  CKeptSplitter* OuterSplitter() const { return outer_; }
  CKeptSplitter* InnerSplitter() const { return inner_; }

 signals:
  // A worker has ended and the page is idle again.
  void ScanEnded();
  void ListingEnded();
  void SavingEnded();

 private:
  void EnableControls(bool enabled);
  void ShowWizardButtons(bool shown);
  void ScanFolders();
  void ListFolder(std::u16string path);
  // Joins the ended worker of slot and runs the page's end of that work.
  void WorkerEnded(std::thread& slot);
  // On the scan thread: the mailbox to read for path. A DXL export on this machine is
  // imported first (into imported_); when that fails, error says why and path is returned.
  std::u16string ImportForPreview(const std::u16string& path, const std::u16string& server,
                                  std::u16string& error);
  void SaveItems(bool selected_only);
  void RunSaving(std::vector<PreviewSaveRow> rows, PdfSettings settings);
  void SavingDone(bool aborted);
  bool Busy() const { return WorkerRunning() || saving_; }

  QPushButton* save_all_;
  QPushButton* save_selected_;
  CKeptSplitter* outer_;
  CKeptSplitter* inner_;
  CFolderTree* tree_;
  CItemGrid* grid_;
  CPreviewPane* pane_;
  CSavingProgressDlg* saving_progress_;
  GuiForwarder forwarder_{this};
  PauseGate gate_;
  ForwardedDialogs job_dialogs_;
  RunJob job_;
  DialogLargeBodyQuestion large_body_question_;
  std::thread scan_or_save_;  // the last scan or saving thread
  // The folders of the last scan with their places in the folder array; Export hands the ticked
  // ones to the run (every folder of a ticked name: the tree shows same-named folders once).
  std::vector<SourceFolder> scanned_folders_;
  // The mailbox a previewed DXL export was imported into; it lives until the next import or
  // the page's end, so that an export from this page reads it too. Used by the scan thread.
  std::unique_ptr<ImportedSources> imported_;
  std::string preview_folder_;  // where imported_ keeps its mailboxes; removed with the page
  std::thread listing_;         // the last listing thread
  bool controls_enabled_ = true;
  bool saving_ = false;
};

}  // namespace ostrel::ui
