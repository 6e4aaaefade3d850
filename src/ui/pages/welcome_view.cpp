/*
 * Builds and drives the source list page: a two-column table of paths and servers, with side
 * buttons to add local files, add Domino server files, remove the selected rows and clear the
 * list. The table itself holds the sources. Rows reads it into SourceRow values, the add helpers
 * compute a new row set from those, and ShowRows rebuilds the table from the result. Preview
 * writes one local row into the frame's RunInputs as a single run; Export, after the destination
 * and PDF dialogs, writes every row as a list run. Keys arrive through OnKey and
 * PreTranslateInput, which share RunHotKey's letters.
 */
#include "ui/pages/welcome_view.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include "ui/dialogs/destination_dialog.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/dialogs/domino_dialog.h"
#include "ui/widgets/file_drop.h"
#include "ui/widgets/icons.h"
#include "ui/main_frame.h"
#include "ui/dialogs/pdf_settings_dialog.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

// One side button: its id, its caption with the & mnemonic, its tool tip, a theme icon name, and
// the standard pixmap passed to ThemeIcon with that name.
struct SideSpec {
  SideButton id;
  const char* caption;
  const char* tool_tip;
  const char* icon;
  QStyle::StandardPixmap fallback;
};

// The order here is the order of side_. The ids are not consecutive, so a button is found by
// SideSlot's search rather than by its id.
constexpr std::array<SideSpec, 4> kSideButtons = {{
    {SideButton::Add, "&Add File(s)", "Add NSF File(s)", "list-add", QStyle::SP_FileDialogNewFolder},
    {SideButton::AddDomino, "Add &Domino File(s)", "Add Domino Server NSF File(s)", "network-server",
     QStyle::SP_DriveNetIcon},
    {SideButton::Remove, "&Remove File(s)", "Remove Selected NSF File(s)", "list-remove",
     QStyle::SP_TrashIcon},
    {SideButton::RemoveAll, "Re&move All File(s)", "Remove All NSF File(s)", "edit-clear-all",
     QStyle::SP_DialogResetButton},
}};

// Searches the four entries in turn. An id not in the table maps to slot 0, the Add button.
std::size_t SideSlot(SideButton id) {
  for (std::size_t i = 0; i < kSideButtons.size(); ++i)
    if (kSideButtons[i].id == id) return i;
  return 0;
}

// The NSF files of the design and the Domino DXL exports that are imported first, in one
// filter, so that both show at once.
constexpr std::u16string_view kSourceFilter = u"Mailboxes|*.nsf;*.dxl||";

constexpr std::u16string_view kNoFilesToRemove = u"There are no NSF File(s) in the list to remove.";

// The event kinds that PreTranslateInput treats as user input, so that any of them with Ctrl held
// is swallowed.
bool IsInput(const QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: return true;
    default: return false;
  }
}

}  // namespace

C1MeskWelcomeView::C1MeskWelcomeView(CMainFrame& frame, QWidget* parent)
    : CMeskCommonBaseView(frame, parent) {
  // Starts with no rows. Whole-row, extended, read-only selection lets RemoveSelected take several
  // rows at once.
  list_ = new QTableWidget(0, 2, this);
  list_->setHorizontalHeaderLabels({QStringLiteral("File Path"), QStringLiteral("Server")});
  list_->horizontalHeader()->resizeSection(0, 500);
  list_->horizontalHeader()->resizeSection(1, 500);
  list_->horizontalHeader()->setSectionsClickable(false);
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list_->verticalHeader()->setVisible(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(true);
  list_->setWordWrap(false);
  list_->setTextElideMode(Qt::ElideMiddle);

  // Each button goes into side_ at its table index, which is the slot Side(id) looks up.
  for (std::size_t i = 0; i < kSideButtons.size(); ++i) {
    const SideSpec& spec = kSideButtons[i];
    auto* button =
        new QPushButton(ThemeIcon(spec.icon, spec.fallback), QString::fromLatin1(spec.caption), this);
    button->setToolTip(QString::fromLatin1(spec.tool_tip));
    side_[i] = button;
  }
  connect(Side(SideButton::Add), &QPushButton::clicked, this, &C1MeskWelcomeView::AddFiles);
  connect(Side(SideButton::AddDomino), &QPushButton::clicked, this, &C1MeskWelcomeView::AddDominoFiles);
  connect(Side(SideButton::Remove), &QPushButton::clicked, this, &C1MeskWelcomeView::RemoveSelected);
  connect(Side(SideButton::RemoveAll), &QPushButton::clicked, this, &C1MeskWelcomeView::RemoveAll);
  // Files dropped from a file manager are added as chosen files are.
  AcceptFileDrops(list_, [this](const std::vector<std::u16string>& paths) { AddPaths(paths); });

  // The side buttons in one row above the list, at its right end, 10 pixels apart: Add (110
  // wide), Add Domino (130), Remove (100), Remove All (120), each wider when its caption needs it.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(1);
  for (auto [id, width] : {std::pair{SideButton::Add, 110},
                           {SideButton::AddDomino, 130},
                           {SideButton::Remove, 100},
                           {SideButton::RemoveAll, 120}}) {
    Side(id)->setMinimumWidth(width);
    // At least 26 pixels high, or the font's line height plus 10 when that is taller; a 20-pixel
    // line gives 30.
    Side(id)->setFixedHeight(std::max(26, Side(id)->fontMetrics().height() + 10));
    Side(id)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(Side(id));
  }
  QVBoxLayout* content = ContentLayout();
  content->setContentsMargins(20, 50, 20, 40);
  content->setSpacing(24);
  content->addLayout(buttons);
  content->addWidget(list_, 1);

  // On this page Next reads Export, and Exit and Stop are not shown.
  Button(StepButton::Next)->setText(QStringLiteral("&Export"));
  ShowButton(StepButton::Exit, false);
  ShowButton(StepButton::Stop, false);
  SetCurrentStep(0);
}

QPushButton* C1MeskWelcomeView::Side(SideButton id) const { return side_[SideSlot(id)]; }

// Coming back shows the list and the Add, Remove and RemoveAll buttons and re-enables all four
// side buttons. Preview is shown, and Back and Stop are hidden.
int C1MeskWelcomeView::OnPageActivated() {
  Frame().SetCurrentStepNumber(1);
  list_->show();
  for (SideButton id : {SideButton::Add, SideButton::Remove, SideButton::RemoveAll}) Side(id)->show();
  list_->setEnabled(true);
  for (QPushButton* button : side_) button->setEnabled(true);
  ShowButton(StepButton::Stop, false);
  ShowButton(StepButton::Back, false);
  SetCurrentStep(0);
  ShowButton(StepButton::Preview, true);
  return 1;
}

void C1MeskWelcomeView::Inform(std::u16string_view text) {
  Frame().Dialogs().ShowMessage(text, MessageIcon::Information);
}

// An empty cell reads as an empty string, so the rows come out one per table row, in table order.
std::vector<SourceRow> C1MeskWelcomeView::Rows() const {
  std::vector<SourceRow> rows;
  for (int r = 0; r < list_->rowCount(); ++r) {
    const QTableWidgetItem* path = list_->item(r, 0);
    const QTableWidgetItem* server = list_->item(r, 1);
    rows.push_back({path ? U16(path->text()) : u"", server ? U16(server->text()) : u""});
  }
  return rows;
}

// clearContents keeps the old row count, so the count is reset to the new size. Clearing the
// current cell leaves no stale selection mark.
void C1MeskWelcomeView::ShowRows(const std::vector<SourceRow>& rows) {
  list_->clearContents();
  list_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const QString path = QStr(rows[r].path);
    auto* path_item = new QTableWidgetItem(FileIconFor(path), path);
    path_item->setToolTip(path);
    list_->setItem(r, 0, path_item);
    list_->setItem(r, 1, new QTableWidgetItem(QStr(rows[r].server)));
  }
  list_->setCurrentCell(-1, -1);
}

void C1MeskWelcomeView::AddFiles() {
  AddPaths(Frame().Dialogs().ChooseFiles({u"Select NSF File", std::u16string(kSourceFilter), true}));
}

// An empty choice, such as a cancelled chooser, changes nothing. The helper returns the new rows,
// the paths already listed and whether any file is on the network. Each duplicate gets its own
// message before the list is redrawn.
void C1MeskWelcomeView::AddPaths(const std::vector<std::u16string>& chosen) {
  if (chosen.empty()) return;
  const AddFilesOutcome outcome = ui::AddFiles(Rows(), chosen);
  for (const std::u16string& path : outcome.duplicates) Inform(path + u" already exist in the list");
  ShowRows(outcome.rows);
  if (outcome.network)
    Inform(
        u"You are selecting the file from network. \r\nIt's advisable to copy the file to local computer for "
        u"better saving results ");
}

void C1MeskWelcomeView::AddDominoFiles() {
  CDominoServerFileDlg dialog(Frame(), this);
  Frame().Runner().Exec(dialog);
}

// The helper's rows replace the whole table.
int C1MeskWelcomeView::AddServerFiles(std::u16string_view server,
                                      const std::vector<std::u16string>& databases) {
  ShowRows(ui::AddServerFiles(Rows(), server, databases));
  return 1;
}

// An empty list and an empty selection each get their own message. Rows are removed from the
// highest index down so earlier removals don't shift later ones: with rows 1 and 3 selected, 3
// goes first, then 1.
void C1MeskWelcomeView::RemoveSelected() {
  if (list_->rowCount() == 0) return Inform(kNoFilesToRemove);
  const QModelIndexList selected = list_->selectionModel()->selectedRows();
  if (selected.isEmpty()) return Inform(u"Please select file to remove.");
  std::vector<int> rows;
  for (const QModelIndex& index : selected) rows.push_back(index.row());
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows) list_->removeRow(row);
}

void C1MeskWelcomeView::RemoveAll() {
  if (list_->rowCount() == 0) return Inform(kNoFilesToRemove);
  list_->setRowCount(0);
}

// Needs a current row that is also selected. A current row that is no longer selected gives -1.
int C1MeskWelcomeView::SelectionMark() const {
  const int row = list_->currentRow();
  if (row < 0 || !list_->selectionModel()->isRowSelected(row, QModelIndex())) return -1;
  return row;
}

// The checks run in order: empty list, no selection mark, a server row, then a name that is
// neither NSF nor DXL. Each failure stops with a message, and only a row that passes all of them
// becomes the single source.
void C1MeskWelcomeView::OnPreviewStep() {
  if (list_->rowCount() == 0) return Inform(u"There are no NSF file in the list to see preview.");
  const int mark = SelectionMark();
  if (mark < 0) return Inform(u"Please select NSF file from list to see preview");
  const SourceRow row = Rows()[static_cast<std::size_t>(mark)];
  if (!row.server.empty())
    return Inform(
        u"The preview is not available for Domino server files,\r\n Please select any other file which "
        u"does not belong to Domino Server and click Preview button");
  // A DXL export is imported into a mailbox of its own when page 1 reads it.
  if (!HasNsfName(row.path) && !HasDxlName(row.path)) return Inform(u"Please enter .NSF file");
  RunInputs& inputs = Frame().Inputs();
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = row.path;
  inputs.server_name = row.server;
  Frame().ShowNextPage(0);
}

void C1MeskWelcomeView::OnNextStep() { Export(); }

// Cancelling either dialog returns before the inputs are touched. source_list and server_list are
// filled in step, so index i of each belongs to the same row.
void C1MeskWelcomeView::Export() {
  if (!Frame().CheckGhostscript()) return;
  const std::vector<SourceRow> rows = Rows();
  if (rows.empty()) return Inform(u"Please add NSF file(s) to export.");
  // A list run asks for its destination and PDF settings with the dialogs of the preview's
  // export; each source then gets its own output folder below the chosen folder.
  CDestinationDlg destination(Frame().Dialogs(), this);
  if (Frame().Runner().Exec(destination) != QDialog::Accepted) return;
  CPdfSettingsDlg settings(Frame().Dialogs(), this);
  if (Frame().Runner().Exec(settings) != QDialog::Accepted) return;
  RunInputs& inputs = Frame().Inputs();
  inputs.source_list.clear();
  inputs.server_list.clear();
  for (const SourceRow& row : rows) {
    inputs.source_list.push_back(row.path);
    inputs.server_list.push_back(row.server);
  }
  inputs.list_destination_root = destination.Destination();
  inputs.pdf_settings = settings.Settings();
  inputs.source_mode = SourceMode::List;
  Frame().ShowNextPage(1);  // page 2, the saving step
}

// Qt reports the same key code for both cases of a letter. A, D, R and M move focus to their
// button before acting, as a click would.
bool C1MeskWelcomeView::RunHotKey(int key) {
  switch (key) {
    case Qt::Key_A:
      Side(SideButton::Add)->setFocus();
      AddFiles();
      return true;
    case Qt::Key_D:
      Side(SideButton::AddDomino)->setFocus();
      AddDominoFiles();
      return true;
    case Qt::Key_R:
      Side(SideButton::Remove)->setFocus();
      RemoveSelected();
      return true;
    case Qt::Key_M:
      Side(SideButton::RemoveAll)->setFocus();
      RemoveAll();
      return true;
    case Qt::Key_P: OnPreviewStep(); return true;
    case Qt::Key_E: OnNextStep(); return true;
    default: return false;
  }
}

int C1MeskWelcomeView::OnKey(KeyKind, int key) { return RunHotKey(key) ? 1 : 0; }

// Any input event with Ctrl held is consumed whole. Of the rest, only key presses go on: hot keys
// are tried first, so a letter never reaches the table. Then Return or Enter clicks whichever of
// the six buttons has focus, and Tab cycles those buttons and the list.
bool C1MeskWelcomeView::PreTranslateInput(QEvent* event) {
  if (IsInput(event) && (static_cast<QInputEvent*>(event)->modifiers() & Qt::ControlModifier)) return true;
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (RunHotKey(key)) return true;
  const std::array<QPushButton*, 6> buttons = {Side(SideButton::Add),       Side(SideButton::AddDomino),
                                               Side(SideButton::Remove),    Side(SideButton::RemoveAll),
                                               Button(StepButton::Preview), Button(StepButton::Next)};
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    QWidget* focused = QApplication::focusWidget();
    for (QPushButton* button : buttons) {
      if (button == focused) {
        button->click();
        return true;
      }
    }
    // Return on any other widget, such as the table, is passed on.
    return false;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // The design's cycle of buttons, and the list after Export, so the keyboard reaches it.
    MoveFocusInCycle({buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], buttons[5], list_},
                     key == Qt::Key_Backtab);
    return true;
  }
  return false;
}

}  // namespace ostrel::ui
