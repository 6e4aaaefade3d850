/*
 * Runs page 1 of the wizard. The constructor builds the two splitters and the side buttons, and
 * activating the page scans the chosen file's folders on the scan_or_save_ thread. A folder click
 * lists its items on the listing_ thread, while an item click renders its preview directly on the
 * GUI thread. Workers reach controls only through forwarded targets. Each worker finishes by
 * posting a closure through forwarder_ that re-enables the page and calls WorkerEnded, which joins
 * the thread and emits the matching signal. Export writes the ticked folders and the chosen
 * settings into the frame's RunInputs before moving on to page 2.
 */
#include "ui/pages/folder_tree_view.h"

#include <unistd.h>

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>

#include "notes/notes_thread.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "render/folder_entries.h"
#include "ui/dialogs/destination_dialog.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/widgets/folder_tree.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/item_grid.h"
#include "ui/widgets/kept_splitter.h"
#include "ui/widgets/source_list.h"
#include "ui/main_frame.h"
#include "ui/dialogs/pdf_settings_dialog.h"
#include "ui/widgets/preview_pane.h"
#include "ui/pages/preview_targets.h"
#include "ui/qt_text.h"
#include "ui/dialogs/saving_progress_window.h"
#include "ui/dialogs/wait_window.h"

namespace ostrel::ui {

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 28;
constexpr int kPageIconSize = 32;
constexpr int kFirstTreeWidth = 200;
constexpr int kFirstPreviewHeight = 200;

// At least 100 pixels wide and 28 high, taller when the font needs it: a 20-pixel font line gives
// a height of 32.
QPushButton* NewSideButton(const char* caption, const char* tool_tip, const char* icon,
                           QStyle::StandardPixmap fallback, QWidget* parent) {
  auto* button = new QPushButton(ThemeIcon(icon, fallback), QString::fromLatin1(caption), parent);
  button->setToolTip(QString::fromLatin1(tool_tip));
  button->setFocusPolicy(Qt::StrongFocus);
  button->setMinimumWidth(kButtonWidth);
  button->setFixedHeight(std::max(kButtonHeight, button->fontMetrics().height() + 12));
  return button;
}

// The line above the panes: the page icon and "  Click any folder to view Items" in bold.
QLayout* NewHeading(QWidget* parent) {
  auto* icon = new QLabel(parent);
  icon->setPixmap(ThemeIcon("folder", QStyle::SP_DirIcon).pixmap(kPageIconSize, kPageIconSize));
  auto* text = new QLabel(QStringLiteral("  Click any folder to view Items"), parent);
  text->setObjectName(QStringLiteral("pageHeading"));
  text->setTextFormat(Qt::PlainText);
  QFont bold = text->font();
  bold.setBold(true);
  text->setFont(bold);
  auto* heading = new QHBoxLayout;
  heading->setContentsMargins(47, 0, 0, 0);
  heading->setSpacing(4);
  heading->addWidget(icon);
  heading->addWidget(text, 1);
  return heading;
}

}  // namespace

// job_dialogs_ takes forwarder_ and gate_, which the class declares before it, so both are built
// by the time it uses them.
C2MeskFolderTreeView::C2MeskFolderTreeView(CMainFrame& frame, QWidget* parent)
    : CMeskCommonBaseView(frame, parent),
      job_dialogs_(frame.Dialogs(), forwarder_, gate_),
      job_(job_dialogs_, u""),
      large_body_question_(frame.Runner(), this) {
  // Next acts as Export on this page, Exit and Stop start hidden, and the step panel marks step
  // index 1.
  Button(StepButton::Next)->setText(QStringLiteral("&Export"));
  ShowButton(StepButton::Exit, false);
  ShowButton(StepButton::Stop, false);
  SetCurrentStep(1);

  save_all_ =
      NewSideButton("Sa&ve All", "Save All item(s)", "document-save-all", QStyle::SP_DialogSaveButton, this);
  save_selected_ = NewSideButton("&Save Selected", "Save Selected item(s)", "document-save",
                                 QStyle::SP_DialogSaveButton, this);
  connect(save_all_, &QPushButton::clicked, this, &C2MeskFolderTreeView::SaveAllItems);
  connect(save_selected_, &QPushButton::clicked, this, &C2MeskFolderTreeView::SaveSelectedItems);

  outer_ = new CKeptSplitter(Qt::Horizontal, kOuterSplitterId, kFirstTreeWidth, this);
  tree_ = new CFolderTree(outer_);
  inner_ = new CKeptSplitter(Qt::Vertical, kInnerSplitterId, kFirstPreviewHeight, outer_);
  grid_ = new CItemGrid(inner_);
  pane_ = new CPreviewPane(inner_);
  // Each pane gets the splitter's minimum, so none can be dragged below kMinPane.
  for (QWidget* pane : std::initializer_list<QWidget*>{tree_, inner_, grid_, pane_})
    pane->setMinimumSize(CKeptSplitter::kMinPane, CKeptSplitter::kMinPane);
  outer_->addWidget(tree_);
  outer_->addWidget(inner_);
  // Extra width goes to the grid-and-preview side rather than the tree.
  outer_->setStretchFactor(1, 1);
  inner_->addWidget(grid_);
  inner_->addWidget(pane_);
  // Extra height goes to the item grid rather than the preview.
  inner_->setStretchFactor(0, 1);

  // The heading, then the panes with Save All and Save Selected at their right.
  auto* buttons = new QVBoxLayout;
  buttons->setContentsMargins(0, 12, 0, 0);
  buttons->setSpacing(10);
  buttons->addWidget(save_all_);
  buttons->addWidget(save_selected_);
  buttons->addStretch(1);
  auto* work = new QHBoxLayout;
  work->setSpacing(11);
  work->addWidget(outer_, 1);
  work->addLayout(buttons);
  QVBoxLayout* content = ContentLayout();
  content->setContentsMargins(3, 5, 15, 13);
  content->setSpacing(16);
  content->addLayout(NewHeading(this));
  content->addLayout(work, 1);

  connect(tree_, &CFolderTree::FolderClicked, this, &C2MeskFolderTreeView::OnFolderClicked);
  connect(grid_, &CItemGrid::ItemClicked, this, &C2MeskFolderTreeView::OnItemClicked);

  saving_progress_ = new CSavingProgressDlg(frame.Dialogs(), this);
}

C2MeskFolderTreeView::~C2MeskFolderTreeView() {
  // The workers' calls to this page stop here; a worker waiting at the gate goes on, sees the
  // stop and ends after the unit of work in hand.
  forwarder_.Close();
  // RequestStop makes a running worker end early. Opening the gate releases a worker paused at the
  // stop question. Both threads are joined before imported_ is dropped, because the scan thread
  // may still be reading it.
  Frame().Engine().RequestStop();
  gate_.Open();
  if (scan_or_save_.joinable()) scan_or_save_.join();
  if (listing_.joinable()) listing_.join();
  imported_.reset();
  // A removal error is reported through ec rather than thrown out of the destructor.
  if (!preview_folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(preview_folder_, ec);
  }
}

void C2MeskFolderTreeView::EnableControls(bool enabled) {
  // OnKey checks this flag before S, V or E act.
  controls_enabled_ = enabled;
  for (QWidget* control : std::initializer_list<QWidget*>{tree_, grid_, save_all_, save_selected_})
    control->setEnabled(enabled);
}

void C2MeskFolderTreeView::ShowWizardButtons(bool shown) {
  // Back and Next are hidden and disabled together, so neither a click nor Enter reaches them
  // while work runs.
  for (StepButton id : {StepButton::Back, StepButton::Next}) {
    ShowButton(id, shown);
    Button(id)->setEnabled(shown);
  }
}

int C2MeskFolderTreeView::OnPageActivated() {
  Frame().SetCurrentStepNumber(2);
  ShowButton(StepButton::Preview, false);
  tree_->DeleteAllItems();
  grid_->ClearRows();
  pane_->ClearPane();
  pane_->SetKind(PreviewKind::None);
  pane_->SetPreviewStatus(PreviewStatus::EnumeratingFolders);
  // Clears any stop left over from earlier work, so the new scan is not ended at once.
  Frame().Engine().ClearStop();
  ScanFolders();
  return 1;
}

void C2MeskFolderTreeView::ScanFolders() {
  // A still-joinable std::thread must not be assigned to, so the previous scan or save is joined
  // first.
  if (scan_or_save_.joinable()) scan_or_save_.join();
  grid_->setEnabled(false);
  EnableControls(false);
  ShowWizardButtons(false);
  CWaitDlg* wait = Frame().WaitWindow();
  wait->ShowScanProgress(QStringLiteral("Please wait while enumerating folders"));
  const RunInputs& inputs = Frame().Inputs();
  // Path and server are copied into the closure, so the worker never reads RunInputs, which the
  // GUI thread may change meanwhile.
  scan_or_save_ = std::thread([this, wait, path = inputs.source_path, server = inputs.server_name] {
    NotesEngine& engine = Frame().Engine();
    std::u16string error;
    std::vector<std::u16string> folders;
    std::vector<LNINT> indices;
    int scanned = 0;
    // A failed import leaves error set and scanned at 0. The scan is then skipped, and the message
    // is shown on the GUI thread.
    const std::u16string read = ImportForPreview(path, server, error);
    if (error.empty()) {
      NotesThread notes;
      ForwardedFolderTree tree(*tree_, forwarder_, gate_);
      ForwardedWaitWindow wait_target(*wait, forwarder_, gate_);
      // The engine reports through the forwarded targets only during this scan, and both are reset
      // to null before the targets leave scope.
      engine.SetFolderTree(&tree);
      engine.SetScanWaitWindow(&wait_target);
      scanned = engine.ScanMailbox(read, server, folders, false, &indices);
      engine.SetFolderTree(nullptr);
      engine.SetScanWaitWindow(nullptr);
      error = engine.LastErrorText();
    }
    engine.ClearStop();
    // Folder names and their array places are joined into SourceFolder entries on the worker. The
    // closure takes copies, because the locals end with the thread.
    forwarder_.Post(
        [this, scanned, error, read, found = !folders.empty(), listed = ListedFolders(folders, indices)] {
          scanned_folders_ = listed;
          // An export from this page reads the mailbox an export file was imported into.
          if (scanned) Frame().Inputs().source_path = read;
          if (!scanned) {
            Frame().Dialogs().ShowMessage(error, MessageIcon::Information);
          } else if (QTreeWidgetItem* top = tree_->TopNode()) {
            top->setExpanded(true);
          }
          ShowWizardButtons(true);
          EnableControls(true);
          Frame().WaitWindow()->HideScanProgress();
          Frame().raise();
          Frame().activateWindow();
          // NoFolder appears only when the scan succeeded but found nothing. A failed scan shows
          // SelectItem after its message.
          pane_->SetPreviewStatus(scanned && !found ? PreviewStatus::NoFolder : PreviewStatus::SelectItem);
          // Runs last, on the GUI thread. The worker has nothing left after Post but its exit, so
          // the join inside waits briefly at most.
          WorkerEnded(scan_or_save_);
        });
  });
}

std::u16string C2MeskFolderTreeView::ImportForPreview(const std::u16string& path,
                                                      const std::u16string& server, std::u16string& error) {
  // Server databases and files without a DXL name are read as they are, and error is left
  // untouched.
  if (!server.empty() || !HasDxlName(path)) return path;
  // Shared because the report and its failed callback are moved into ImportedSources; the
  // callback's writes still reach this string.
  auto failure = std::make_shared<std::string>();
  ImportReport report;
  report.failed = [failure](const std::string&, const std::string& why) { *failure = why; };
  // The previous import is dropped first, so the page keeps at most one imported mailbox.
  imported_.reset();
  try {
    // A private folder of the page's own, not a run folder: a run folder names itself in the
    // process's environment, which only the GUI thread may change.
    preview_folder_ = JoinPath(RuntimeFolder(), "preview-" + std::to_string(::getpid()));
    // The folder is named by process id, as preview-4321 for process 4321, so every import of this
    // page reuses it.
    EnsurePrivateFolder(preview_folder_);
    imported_ = std::make_unique<ImportedSources>(std::move(report), preview_folder_);
    // When no mailbox comes back, control falls through to the error carrying whatever reason the
    // callback or a PathError left.
    if (const std::optional<std::string> mailbox = imported_->MailboxFor(Utf16ToUtf8(path), ""))
      return Utf8ToUtf16(*mailbox);
  } catch (const PathError& e) {
    *failure = e.what();
  }
  // The message reads "Cannot import <path> :", then CR LF and the reason. The caller still gets
  // the unchanged path.
  error = u"Cannot import " + path + u" :\r\n" + Utf8ToUtf16(*failure);
  return path;
}

void C2MeskFolderTreeView::OnFolderClicked(const QString& path) {
  // Clicks during any scan, listing or saving are ignored, so one listing never starts over
  // another.
  if (Busy()) return;
  Frame().Engine().ClearStop();
  ShowWizardButtons(false);
  ShowButton(StepButton::Stop, false);
  tree_->setEnabled(false);
  pane_->ClearPane();
  pane_->SetKind(PreviewKind::None);
  pane_->SetPreviewStatus(PreviewStatus::FillingList);
  grid_->ClearRows();
  ListFolder(U16(path));
}

void C2MeskFolderTreeView::ListFolder(std::u16string path) {
  // The previous listing thread is joined before it is replaced, as in the scan.
  if (listing_.joinable()) listing_.join();
  grid_->setEnabled(false);
  EnableControls(false);
  CWaitDlg* wait = Frame().WaitWindow();
  wait->ShowScanProgress(QString());
  listing_ = std::thread([this, wait, path = std::move(path)] {
    NotesEngine& engine = Frame().Engine();
    int rows = 0;
    {
      NotesThread notes;
      ForwardedItemList list(*grid_, forwarder_, gate_);
      ForwardedWaitWindow wait_target(*wait, forwarder_, gate_);
      RenderContext context = EngineRenderContext(engine);
      context.body_bar = nullptr;
      engine.OpenFolderForList(
          path, [&](LNViewFolder& folder) { ListFolderEntries(context, folder, list, &wait_target); });
      list.Flush();
      rows = list.RowsAdded();
    }
    forwarder_.Post([this, rows] {
      // An empty folder shows NoItemInFolder. Otherwise the pane asks for an item.
      pane_->SetPreviewStatus(rows == 0 ? PreviewStatus::NoItemInFolder : PreviewStatus::SelectItem);
      ShowWizardButtons(true);
      EnableControls(true);
      Frame().Engine().ClearStop();
      Frame().WaitWindow()->HideScanProgress();
      WorkerEnded(listing_);
    });
  });
}

void C2MeskFolderTreeView::WorkerEnded(std::thread& slot) {
  if (slot.joinable()) slot.join();
  if (&slot == &listing_) {
    emit ListingEnded();
  } else if (saving_) {
    saving_ = false;
    emit SavingEnded();
  } else {
    emit ScanEnded();
  }
}

void C2MeskFolderTreeView::OnItemClicked(int row) {
  // Out-of-range rows and clicks during work are ignored, because the rendering below uses the
  // engine on this thread.
  if (row < 0 || row >= grid_->RowCount() || Busy()) return;
  pane_->ClearPane();
  pane_->SetPreviewStatus(PreviewStatus::GeneratingPreview);
  const ItemRow& item = grid_->Model()->Row(row);
  const ItemPreview preview = RenderItemPreview(EnginePreviewContext(Frame().Engine(), &large_body_question_),
                                                {item.note_id, false, ContentMode::HeaderAndBody});
  const PreviewKind kind = PreviewKindOf(preview.kind);
  pane_->SetKind(kind);
  // Only mail and journal previews get the subject, sender and date header.
  if (kind == PreviewKind::Email || kind == PreviewKind::Journal)
    pane_->SetHeaderTexts(QStr(item.subject), QStr(item.from), QStr(item.date));
  pane_->ShowPreview(QStr(preview.text), preview.attachment_names, preview.attachment_sizes);
  pane_->SetNotice(NoticeText(preview.problems));
}

void C2MeskFolderTreeView::OnStopStep() {
  const bool working = WorkerRunning();
  // The gate closes only while a worker runs, so workers pause at it during the modal question. It
  // reopens on either answer.
  if (working) gate_.Close();
  if (Frame().Dialogs().Ask(u"Are you sure you want to stop current process ?") == Answer::Yes)
    Frame().Engine().RequestStop();
  if (working) gate_.Open();
}

void C2MeskFolderTreeView::OnBackStep() {
  if (Busy()) return;
  Frame().ShowPreviousPage(1);
}

void C2MeskFolderTreeView::OnNextStep() {
  // Export waits while the page works: the engine serves one worker at a time.
  if (Busy()) return;
  const std::vector<std::u16string> folders = tree_->GetCheckedFolders();
  // Nothing is ticked, so the export ends here with a message.
  if (folders.empty()) {
    Frame().Dialogs().ShowMessage(u"Please select folder(s) from the left pane to export.",
                                  MessageIcon::Information);
    return;
  }
  // Any check or dialog can end the export. Cancelling the PDF settings keeps the destination
  // already written to the inputs.
  if (!Frame().CheckGhostscript()) return;
  CDestinationDlg destination(Frame().Dialogs(), this);
  if (Frame().Runner().Exec(destination) != QDialog::Accepted) return;
  RunInputs& inputs = Frame().Inputs();
  inputs.destination_root = destination.Destination();
  inputs.output_folder_name = destination.OutputFolderName();
  // The server is cleared so the run reads the local source path, which the scan may have set to
  // an imported mailbox.
  inputs.server_name.clear();
  CPdfSettingsDlg settings(Frame().Dialogs(), this);
  if (Frame().Runner().Exec(settings) != QDialog::Accepted) return;
  inputs.pdf_settings = settings.Settings();
  // Every scanned folder with a ticked name is added, in tick order, so two folders both named
  // Inbox both go to the run.
  inputs.folder_list.clear();
  for (const std::u16string& name : folders)
    for (const SourceFolder& folder : scanned_folders_)
      if (folder.name == name) inputs.folder_list.push_back(folder);
  Frame().ShowNextPage(1);
}

int C2MeskFolderTreeView::OnKey(KeyKind, int key) {
  const std::array<QPushButton*, 4> buttons = {save_all_, save_selected_, Button(StepButton::Back),
                                               Button(StepButton::Next)};
  // S, V and E return 1 even while controls are disabled, so the frame treats them as handled
  // while work runs.
  switch (key) {
    case Qt::Key_S:
      if (controls_enabled_) SaveSelectedItems();
      return 1;
    case Qt::Key_V:
      if (controls_enabled_) SaveAllItems();
      return 1;
    case Qt::Key_E:
      if (controls_enabled_) OnNextStep();
      return 1;
    case Qt::Key_T:
      // T presses whichever stop is on screen, the wait window's or the saving progress's, or
      // both.
      if (Frame().WaitWindow()->isVisible()) Frame().WaitWindow()->StopButton()->click();
      if (saving_progress_->isVisible()) saving_progress_->OnStop();
      return 1;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // The design's cycle of buttons, then the panes, so the keyboard reaches them.
      MoveFocusInCycle({buttons[0], buttons[1], buttons[2], buttons[3], tree_, grid_, pane_->Body()},
                       key == Qt::Key_Backtab);
      return 1;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter clicks the focused one of the four buttons only when it is visible and enabled. The
      // key is consumed either way.
      for (QPushButton* button : buttons)
        if (button == QApplication::focusWidget() && button->isVisible() && button->isEnabled())
          button->click();
      return 1;
    case Qt::Key_Left: Button(StepButton::Back)->setFocus(); return 1;
    default: return 0;
  }
}

bool C2MeskFolderTreeView::PreTranslateInput(QEvent* event) {
  // Only key presses are examined, and every other event passes on.
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key_event = static_cast<QKeyEvent*>(event);
  // Keys with Ctrl are swallowed, but for copying from the preview (and selecting all of it).
  if (key_event->modifiers() & Qt::ControlModifier)
    return !key_event->matches(QKeySequence::Copy) && !key_event->matches(QKeySequence::SelectAll);
  switch (key_event->key()) {
    case Qt::Key_Left: Button(StepButton::Back)->setFocus(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is taken here only when Back has focus, and the page goes back at once. For any
      // other control it passes on to the key filter and OnKey.
      if (QApplication::focusWidget() != Button(StepButton::Back)) return false;
      OnBackStep();
      return true;
    default: return false;
  }
}

}  // namespace ostrel::ui
