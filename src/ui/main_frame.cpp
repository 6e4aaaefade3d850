/*
 * Builds the wizard's main window: actions come from a table, then the menus and toolbar, with the
 * wizard host as the central widget. Create initializes the engine, gives up with a message if
 * that fails, then adds the wait window, settings, saved toolbar layout and the application-wide
 * key filter before showing page 0. Commands, page moves and file additions reach the host only
 * while it exists. The destructor removes the host and wait window before closing the engine, and
 * closing the window saves the toolbar layout.
 */
#include "ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#include "platform/os/process.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/advance_settings_dialog.h"
#include "ui/app_profile.h"
#include "ui/dialogs/dialog_runner.h"
#include "ui/dialogs/ghostscript_dialog.h"
#include "ui/widgets/icons.h"
#include "ui/key_filter.h"
#include "ui/product.h"
#include "ui/qt_text.h"
#include "ui/dialogs/wait_window.h"
#include "ui/help.h"
#include "ui/wizard_host.h"

namespace ostrel::ui {

namespace {

// One row of the command table; CreateCommandBars turns each row into a QAction stored in
// commands_ under its id.
struct CommandSpec {
  Command id;
  const char* caption;
  // The string table's entry: status line text, then "\n" and the tool tip.
  const char* prompt;
  const char* icon;
  QStyle::StandardPixmap fallback;
};

// Menus and the toolbar pick actions by id, so the order of rows here does not decide their
// placement.
constexpr CommandSpec kCommands[] = {
    {ID_ADD_FILES, "&Add File(s)", "Add NSF File(s)\n&Add File(s)", "list-add",
     QStyle::SP_FileDialogNewFolder},
    {ID_ADD_DOMINO_FILES, "Add &Domino File(s)", "Add &Domino Server NSF File(s)\nAdd &Domino File(s)",
     "network-server", QStyle::SP_DriveNetIcon},
    {ID_EXPORT, "&Export", "Export\n&Export", "document-save-as", QStyle::SP_DialogSaveButton},
    {ID_APP_EXIT, "E&xit", "Quit the application", "application-exit", QStyle::SP_DialogCloseButton},
    {ID_ADVANCE_SETTINGS, "Advance Settings", "", "preferences-system", QStyle::SP_FileDialogDetailedView},
    {ID_HELP, "&Help", "Click to open software help\n&Help", "help-contents", QStyle::SP_DialogHelpButton},
    {ID_HOME_PAGE, "Software home page", "Click to visit Software homepage", "go-home",
     QStyle::SP_DirHomeIcon},
    {ID_APP_ABOUT, "&About Ostrel", "", "help-about", QStyle::SP_MessageBoxInformation},
};

constexpr std::u16string_view kCommandBarsSection = u"CommandBars";
constexpr std::u16string_view kCommandBarsEntry = u"State";
const QString kReady = QStringLiteral("Ready");
// The least size of the window.
constexpr QSize kMinimumTracking(750, 400);

}  // namespace

// Sets up only the window, its commands and the host; starting the engine, the wait window,
// settings and the key filter follow in Create.
CMainFrame::CMainFrame(WizardServices services) : services_(std::move(services)) {
  setWindowTitle(ProductTitle());
  setWindowIcon(ProductIcon());
  setMinimumSize(kMinimumTracking);
  statusBar()->showMessage(kReady);
  CreateCommandBars();
  host_ = new COstrelEmlConverterGuiView(*this, this);
  setCentralWidget(host_);
}

CMainFrame::~CMainFrame() {
  // The pages (and the run they may still be waiting for) and the wait window end before the
  // engine they use.
  delete host_;
  host_ = nullptr;
  delete wait_window_;
  wait_window_ = nullptr;
  engine_.Close();
}

std::unique_ptr<CMainFrame> CMainFrame::Create(WizardServices services) {
  // Taken before services is moved into the frame, since services is not read after the move.
  UserDialogs& dialogs = services.dialogs;
  std::unique_ptr<CMainFrame> frame(new CMainFrame(std::move(services)));
  // On failure the caller gets nullptr, and the unique_ptr deletes the frame built so far.
  if (!frame->engine_.Initialize()) {
    dialogs.ShowMessage(u"Unable to locate Lotus notes, please install lotusnotes on this computer",
                        MessageIcon::Information);
    return nullptr;
  }
  frame->wait_window_ = new CWaitDlg(frame.get());
  connect(frame->wait_window_, &CWaitDlg::StopRequested, frame.get(),
          [f = frame.get()] { f->Host()->OnStopRequest(); });
  // Settings are read before the first page appears, so the engine already has the show-all-views
  // choice and Advance Settings starts enabled on the file list.
  frame->ReadShowViews();
  frame->SetFileListActive(true);
  // restoreState matches toolbars by object name, which is why the toolbar is named "Standard". An
  // empty or unreadable saved string leaves the layout as built.
  frame->restoreState(
      QByteArray::fromBase64(QStr(GetProfileString(kCommandBarsSection, kCommandBarsEntry)).toLatin1()));
  // The filter sees every widget's events in the application and ignores those outside this window
  // itself.
  frame->key_filter_ = new CKeyFilter(*frame);
  qApp->installEventFilter(frame->key_filter_);
  frame->host_->OnShowPage(0);
  return frame;
}

void CMainFrame::CreateCommandBars() {
  for (const CommandSpec& spec : kCommands) {
    auto* action = new QAction(ThemeIcon(spec.icon, spec.fallback), QString::fromLatin1(spec.caption), this);
    // The part before the newline becomes the status tip, and the part after it, with '&' removed,
    // becomes the tool tip. Without a newline both use the whole text, so "Quit the application"
    // is both. An empty prompt leaves an empty status tip, which event() turns into "Ready".
    const QStringList prompt = QString::fromLatin1(spec.prompt).split(QLatin1Char('\n'));
    action->setStatusTip(prompt.value(0));
    action->setToolTip(QString(prompt.value(1, prompt.value(0))).remove(QLatin1Char('&')));
    action->setObjectName(QStringLiteral("command%1").arg(spec.id));
    commands_[spec.id] = action;
  }
  connect(CommandAction(ID_ADD_FILES), &QAction::triggered, this, &CMainFrame::OnAddFiles);
  connect(CommandAction(ID_ADD_DOMINO_FILES), &QAction::triggered, this, &CMainFrame::OnAddDominoFiles);
  connect(CommandAction(ID_EXPORT), &QAction::triggered, this, &CMainFrame::OnExport);
  connect(CommandAction(ID_APP_EXIT), &QAction::triggered, this, &CMainFrame::close);
  connect(CommandAction(ID_ADVANCE_SETTINGS), &QAction::triggered, this, &CMainFrame::OnAdvanceSettings);
  connect(CommandAction(ID_HELP), &QAction::triggered, this, &CMainFrame::OnlineHelp);
  connect(CommandAction(ID_HOME_PAGE), &QAction::triggered, this, &CMainFrame::OpenProductPage);
  connect(CommandAction(ID_APP_ABOUT), &QAction::triggered, this, &CMainFrame::OnAppAbout);

  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("Menu Bar"));
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->addActions(
      {CommandAction(ID_ADD_FILES), CommandAction(ID_ADD_DOMINO_FILES), CommandAction(ID_EXPORT)});
  file->addSeparator();
  file->addAction(CommandAction(ID_APP_EXIT));
  bar->addMenu(QStringLiteral("&Tools"))->addAction(CommandAction(ID_ADVANCE_SETTINGS));
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->addActions({CommandAction(ID_HELP), CommandAction(ID_HOME_PAGE)});
  help->addSeparator();
  help->addAction(CommandAction(ID_APP_ABOUT));

  QToolBar* toolbar = addToolBar(QStringLiteral("Standard"));
  // Named so that saveState and restoreState can match this toolbar.
  toolbar->setObjectName(QStringLiteral("Standard"));
  toolbar->setIconSize(QSize(32, 32));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar->addActions({CommandAction(ID_ADD_FILES), CommandAction(ID_ADD_DOMINO_FILES),
                       CommandAction(ID_EXPORT), CommandAction(ID_HELP)});
  // The logo, at the right end of the toolbar, links to the product's web page.
  auto* spacer = new QWidget(toolbar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolbar->addWidget(spacer);
  auto* logo = new QToolButton(toolbar);
  logo->setObjectName(QStringLiteral("logo"));
  logo->setIcon(ProductIcon());
  logo->setIconSize(QSize(40, 40));
  logo->setAutoRaise(true);
  logo->setToolTip(QStr(kProductPage));
  logo->setCursor(Qt::PointingHandCursor);
  connect(logo, &QToolButton::clicked, this, &CMainFrame::OpenProductPage);
  toolbar->addWidget(logo);
}

QAction* CMainFrame::CommandAction(Command id) const { return commands_.at(id); }

// Key 0 activates the first enabled menu, as F10 does. Any other key is compared as Alt+key with
// each menu's mnemonic, so Alt+T matches "&Tools". Plain actions and disabled menus are skipped,
// and false means no menu took the key.
bool CMainFrame::OpenMenu(int key) {
  for (QAction* menu : menuBar()->actions()) {
    if (!menu->menu() || !menu->isEnabled()) continue;
    if (key == 0 || QKeySequence::mnemonic(menu->text()) ==
                        QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key)))) {
      menuBar()->setActiveAction(menu);
      return true;
    }
  }
  return false;
}

// Advance Settings is enabled only while the file list, page 0, is the active page.
void CMainFrame::SetFileListActive(bool active) {
  file_list_active_ = active;
  CommandAction(ID_ADVANCE_SETTINGS)->setEnabled(active);
}

void CMainFrame::ReadShowViews() {
  show_views_ = ReadShowViewsSetting();
  engine_.SetShowAllViews(show_views_);
}

// page is the current page, so page + 1 is shown, and the file list counts as active only when
// that is 0. Nothing happens once the destructor has cleared host_.
void CMainFrame::ShowNextPage(int page) {
  if (!host_) return;
  host_->OnShowPage(page + 1);
  SetFileListActive(page + 1 == 0);
}

// ShowPreviousPage(1) shows page 0 and enables Advance Settings. The host's result is passed back
// as it is, or 0 when there is no host.
int CMainFrame::ShowPreviousPage(int page) {
  if (!host_) return 0;
  const int result = host_->OnShowPage(page - 1);
  SetFileListActive(page - 1 == 0);
  return result;
}

void CMainFrame::OnAddFiles() {
  if (host_) host_->OnAddFiles();
}

void CMainFrame::OnAddDominoFiles() {
  if (host_) host_->OnAddDominoFiles();
}

void CMainFrame::OnExport() {
  if (host_) host_->OnExport();
}

void CMainFrame::AddLocalFiles(const std::vector<std::u16string>& paths) {
  if (host_) host_->OnAddLocalFiles(paths);
}

void CMainFrame::AddServerFiles(std::u16string_view server, const std::vector<std::u16string>& databases) {
  if (host_) host_->OnAddServerFile(server, databases);
}

// The show-views setting is read again whatever the dialog's outcome, so the engine follows any
// change made in it.
void CMainFrame::OnAdvanceSettings() {
  CDlgAdvanceSettings dialog(this);
  Runner().Exec(dialog);
  ReadShowViews();
}

void CMainFrame::OnlineHelp() { OpenHelp(Dialogs(), ExecutableFolder()); }

void CMainFrame::OnAppAbout() {
  CAboutDlg dialog(Dialogs(), this);
  Runner().Exec(dialog);
}

void CMainFrame::OpenProductPage() { Dialogs().OpenUrl(kProductPage); }

// Returns false whenever the Ghostscript dialog runs, whatever the user does in it.
bool CMainFrame::CheckGhostscript() {
  // The direct engine makes PDFs without Ghostscript.
  if (ReadEngineSetting() == PdfEngine::Direct || GhostscriptInstalled()) return true;
  CGhostscriptDlg dialog(Dialogs(), this);
  Runner().Exec(dialog);
  return false;
}

bool CMainFrame::event(QEvent* event) {
  // The status line shows "Ready" whenever no command explains itself there.
  if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
    statusBar()->showMessage(kReady);
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Ignored first so each early return keeps the window open; only the path through the question
  // and the layout save accepts the close.
  event->ignore();
  if (running_) {
    Dialogs().ShowMessage(u"Please stop the current saving process and then exit.", MessageIcon::Information);
    return;
  }
  // While the wait window is visible, the close is refused with no message.
  if (wait_window_ && wait_window_->isVisible()) return;
  if (Dialogs().Ask(u"Are you sure , you want to close the application?") != Answer::Yes) return;
  // The product page opens, then the layout is saved, and only then does the window close.
  OpenProductPage();
  WriteProfileString(kCommandBarsSection, kCommandBarsEntry,
                     U16(QString::fromLatin1(saveState().toBase64())));
  event->accept();
}

}  // namespace ostrel::ui
