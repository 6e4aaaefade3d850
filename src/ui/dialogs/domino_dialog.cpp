/*
 * A two-step dialog for picking databases on servers. The user adds server names by hand or by a
 * search, clicks a server to list its databases, ticks some and hands them to the frame, repeating
 * per server until Finish. Searching and listing run on one worker thread inside a NotesThread
 * scope, using the frame's engine. Widgets are touched only in callbacks posted through
 * forwarder_, where WorkerEnded joins the thread and clears the busy state. While busy, SetBusy
 * disables the controls that start work and swaps Search for Stop.
 */
#include "ui/dialogs/domino_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "notes/notes_thread.h"
#include "ui/main_frame.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

constexpr int kColumnWidth = 200;

QTableWidget* NewList(const QString& header, QWidget* parent) {
  auto* list = new QTableWidget(0, 1, parent);
  list->setHorizontalHeaderLabels({header});
  list->horizontalHeader()->resizeSection(0, kColumnWidth);
  list->horizontalHeader()->setStretchLastSection(true);
  list->horizontalHeader()->setSectionsClickable(false);
  list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list->verticalHeader()->setVisible(false);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setWordWrap(false);
  list->setShowGrid(false);
  // Rows are six pixels taller than the font's line height, whatever font is in use.
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
  return list;
}

QStringList Texts(const QTableWidget* list) {
  QStringList texts;
  // Every row must hold an item in column 0; both places that insert rows fill them with setItem
  // right away.
  for (int r = 0; r < list->rowCount(); ++r) texts << list->item(r, 0)->text();
  return texts;
}

bool IsValidServerName(const QString& name) {
  for (QChar c : name)
    if (QStringLiteral("\\/:*?\"<>| ").contains(c)) return false;
  return true;
}

}  // namespace

CDominoServerFileDlg::CDominoServerFileDlg(CMainFrame& frame, QWidget* parent)
    : QDialog(parent), frame_(frame) {
  setWindowTitle(QStringLiteral("Domino Server File Selection"));

  server_edit_ = new QLineEdit(this);
  server_edit_->setPlaceholderText(QStringLiteral("Domino server name or IP address"));
  add_server_ = NewButton(QStringLiteral("Add Domino Server"));
  server_list_ = NewList(QStringLiteral("Domino Server Name(s)"), this);
  server_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  search_ = NewButton(QStringLiteral("Search Domino Server"));
  stop_ = NewButton(QStringLiteral("Stop"));
  stop_->hide();
  busy_indicator_ = new QProgressBar(this);
  // A range of 0 to 0 makes the bar an indeterminate busy indicator with no percentage.
  busy_indicator_->setRange(0, 0);
  busy_indicator_->setTextVisible(false);
  busy_indicator_->setMaximumHeight(10);
  busy_indicator_->hide();
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("statusLine"));

  database_list_ = NewList(QStringLiteral("Domino Server NSF File(s)"), this);
  database_list_->setShowGrid(true);
  // Databases are chosen by their check boxes only, never by selection; AddSelectedFiles and
  // DatabaseTicks read the ticks.
  database_list_->setSelectionMode(QAbstractItemView::NoSelection);
  select_all_ = NewButton(QStringLiteral("Select All"));
  unselect_all_ = NewButton(QStringLiteral("Unselect All"));
  add_ = NewButton(QStringLiteral("Add"));
  finish_ = NewButton(QStringLiteral("Finish"));

  auto* step1 = new QGroupBox(
      QStringLiteral(
          "Step 1: Find or Add the Domino Server Name , Then select the Domino Server Name from the list"),
      this);
  auto* grid1 = new QGridLayout(step1);
  grid1->addWidget(server_edit_, 0, 0);
  grid1->addWidget(add_server_, 0, 1);
  grid1->addWidget(server_list_, 1, 0, 3, 1);
  grid1->addWidget(search_, 1, 1);
  grid1->addWidget(stop_, 1, 1);
  grid1->addWidget(busy_indicator_, 2, 1, Qt::AlignTop);
  grid1->addWidget(status_, 4, 0, 1, 2);
  grid1->setColumnStretch(0, 1);
  grid1->setRowStretch(3, 1);

  auto* step2 = new QGroupBox(
      QStringLiteral(
          "Step 2: Select the nsf files belonging to the selected Domino Server and click Add button"),
      this);
  auto* grid2 = new QGridLayout(step2);
  grid2->addWidget(database_list_, 0, 0, 4, 1);
  grid2->addWidget(select_all_, 0, 1);
  grid2->addWidget(unselect_all_, 1, 1);
  grid2->addWidget(add_, 2, 1);
  grid2->setColumnStretch(0, 1);
  grid2->setRowStretch(3, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(finish_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(step1);
  layout->addWidget(step2);
  layout->addLayout(bottom);
  resize(680, 520);

  connect(add_server_, &QPushButton::clicked, this, &CDominoServerFileDlg::AddDominoServer);
  connect(search_, &QPushButton::clicked, this, &CDominoServerFileDlg::SearchServers);
  connect(stop_, &QPushButton::clicked, this, &CDominoServerFileDlg::StopWork);
  connect(server_list_, &QTableWidget::cellClicked, this, [this] { ServerClicked(); });
  connect(select_all_, &QPushButton::clicked, this, [this] { SetAllTicked(true); });
  connect(unselect_all_, &QPushButton::clicked, this, [this] { SetAllTicked(false); });
  connect(add_, &QPushButton::clicked, this, &CDominoServerFileDlg::AddSelectedFiles);
  connect(finish_, &QPushButton::clicked, this, &QDialog::accept);
}

// forwarder_ is closed first. A running worker is then asked to stop through the engine and
// joined, so the thread, which captured this, does not outlive the dialog.
CDominoServerFileDlg::~CDominoServerFileDlg() {
  forwarder_.Close();
  if (worker_.joinable()) {
    // The listing ends after the database in hand; the search is one short request.
    frame_.Engine().RequestStop();
    worker_.join();
  }
}

QPushButton* CDominoServerFileDlg::NewButton(const QString& caption) {
  auto* button = new QPushButton(caption, this);
  // Enter is not acted on by the dialog: no button is its default.
  button->setAutoDefault(false);
  return button;
}

void CDominoServerFileDlg::Inform(std::u16string_view text) {
  frame_.Dialogs().ShowMessage(text, MessageIcon::Information);
}

QStringList CDominoServerFileDlg::ServerNames() const { return Texts(server_list_); }

QStringList CDominoServerFileDlg::DatabasePaths() const { return Texts(database_list_); }

std::vector<bool> CDominoServerFileDlg::DatabaseTicks() const {
  std::vector<bool> ticks;
  ticks.reserve(database_list_->rowCount());
  for (int r = 0; r < database_list_->rowCount(); ++r)
    ticks.push_back(database_list_->item(r, 0)->checkState() == Qt::Checked);
  return ticks;
}

void CDominoServerFileDlg::SetBusy(bool busy, const QString& status) {
  // Stop is not in this list, so it stays usable while busy.
  for (QWidget* control :
       std::initializer_list<QWidget*>{server_edit_, finish_, add_, add_server_, search_, server_list_,
                                       database_list_, select_all_, unselect_all_})
    control->setEnabled(!busy);
  stop_->setVisible(busy);
  search_->setVisible(!busy);
  busy_indicator_->setVisible(busy);
  status_->setText(status);
}

// Each insert pushes the earlier rows down: adding A and then B leaves B in row 0 and A in row 1.
void CDominoServerFileDlg::InsertServerOnTop(const QString& name) {
  server_list_->insertRow(0);
  server_list_->setItem(0, 0, new QTableWidgetItem(name));
}

void CDominoServerFileDlg::AddDominoServer() {
  const QString typed = server_edit_->text();
  if (typed.isEmpty()) return Inform(u"Please provide domino server name or IP address.");
  if (!IsValidServerName(typed)) return Inform(u"Please enter valid domino server name");
  // Names are stored and compared upper-case, so "srv1" is refused when "SRV1" is already listed.
  const QString name = typed.toUpper();
  for (const QString& listed : ServerNames()) {
    if (listed.toUpper() == name) return Inform(U16(name) + u" Domino Server already exist in the list");
  }
  InsertServerOnTop(name);
}

void CDominoServerFileDlg::StartWorker(std::function<void()> work) {
  // The NotesThread object lives only around work and is destroyed before WorkerEnded is posted.
  // Posting is the thread's last step, so the join in WorkerEnded only waits for the lambda to
  // return.
  worker_ = std::thread([this, work = std::move(work)] {
    {
      NotesThread notes;
      work();
    }
    forwarder_.Post([this] { WorkerEnded(); });
  });
}

void CDominoServerFileDlg::WorkerEnded() {
  // The thread must be joined before the next StartWorker, because assigning to a joinable
  // std::thread calls std::terminate.
  if (worker_.joinable()) worker_.join();
  SetBusy(false);
  emit WorkEnded();
}

void CDominoServerFileDlg::SearchServers() {
  // Search and Stop are swapped before the question is asked; a No answer puts them back through
  // SetBusy(false).
  server_edit_->setEnabled(false);
  status_->clear();
  stop_->show();
  search_->hide();
  if (frame_.Dialogs().Ask(
          u"The enumeration of server information can take several minutes\r\n\r\nDo you want to "
          u"enumerate the server now?") != Answer::Yes) {
    SetBusy(false);
    return;
  }
  SetBusy(true, QStringLiteral("Please wait enumerating server"));
  StartWorker([this] {
    NotesEngine& engine = frame_.Engine();
    engine.ClearStop();
    std::vector<std::u16string> names;
    // When no names come back, a nonzero result shows the fixed "unable to find" text and zero
    // shows the engine's last error. When names do come back, no message is shown.
    const int ok = engine.ListServerNames(names);
    const std::u16string error =
        ok ? u"Unable to find server, please try after some time" : engine.LastErrorText();
    // names and error are captured by value, since the worker's locals may be gone when the posted
    // call runs.
    forwarder_.Post([this, names, error] {
      if (names.empty()) return Inform(error);
      for (const std::u16string& found : names) {
        const QString name = QStr(found).toUpper();
        bool present = false;
        for (int r = 0; r < server_list_->rowCount() && !present; ++r)
          present = server_list_->item(r, 0)->text().toUpper() == name;
        // A found name already listed, in any case, is skipped. Each new name goes to row 0, so
        // the search's names end up on top in reverse order.
        if (!present) InsertServerOnTop(name);
      }
    });
  });
}

void CDominoServerFileDlg::ServerClicked() {
  const QList<QTableWidgetItem*> selected = server_list_->selectedItems();
  database_list_->setRowCount(0);
  if (selected.isEmpty() || selected.front()->text().isEmpty()) return;
  // listed_server_ keeps the server whose databases are shown; AddSelectedFiles uses it when no
  // server row is selected.
  listed_server_ = selected.front()->text();
  SetBusy(true, QStringLiteral("Please wait while finding NSF file(s) in server"));
  StartWorker([this, server = U16(listed_server_)] {
    NotesEngine& engine = frame_.Engine();
    engine.ClearStop();
    std::vector<std::u16string> paths, names;
    engine.ListServerDatabases(server, paths, names);
    // An empty listing after a stop request shows no message; otherwise the engine's last error
    // text is shown.
    const bool stopped = engine.StopRequested();
    const std::u16string error = engine.LastErrorText();
    forwarder_.Post([this, paths, stopped, error] {
      if (paths.empty()) {
        if (!stopped) Inform(error);
        return;
      }
      for (const std::u16string& path : paths) {
        database_list_->insertRow(0);
        auto* item = new QTableWidgetItem(QStr(path));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Each database starts ticked and is inserted on top, so the list shows the listing's
        // order reversed.
        item->setCheckState(Qt::Checked);
        database_list_->setItem(0, 0, item);
      }
    });
  });
}

void CDominoServerFileDlg::SetAllTicked(bool ticked) {
  for (int r = 0; r < database_list_->rowCount(); ++r)
    database_list_->item(r, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void CDominoServerFileDlg::AddSelectedFiles() {
  if (database_list_->rowCount() == 0) return Inform(u"There are No Domino Server NSF file(s) in the list.");
  std::vector<std::u16string> paths;
  for (int r = 0; r < database_list_->rowCount(); ++r)
    if (database_list_->item(r, 0)->checkState() == Qt::Checked)
      paths.push_back(U16(database_list_->item(r, 0)->text()));
  if (paths.empty()) return Inform(u"Please select file from the list");
  const QList<QTableWidgetItem*> selected = server_list_->selectedItems();
  // The server comes from the selected row when there is one, otherwise from the last listed
  // server.
  const std::u16string server = selected.isEmpty() ? U16(listed_server_) : U16(selected.front()->text());
  frame_.AddServerFiles(server, paths);
  Inform(
      u"Selected file(s) are added, If you want to select file(s) from other Domino Server then click on "
      u"that "
      u"Domino Server Name in the list or click on Finish button to proceed with the Migration process");
}

void CDominoServerFileDlg::StopWork() {
  // Busy() is tested after the answer, because the worker can finish while the question is open; a
  // stop is requested only for work still running.
  if (frame_.Dialogs().Ask(u"Are you sure you want to stop current process ?") == Answer::Yes && Busy())
    frame_.Engine().RequestStop();
}

void CDominoServerFileDlg::closeEvent(QCloseEvent* event) {
  // Closing is refused while busy, so this path cannot close the dialog with a worker running.
  if (Busy()) {
    event->ignore();
    Inform(u"Please wait while serching finish");
    return;
  }
  QDialog::closeEvent(event);
}

void CDominoServerFileDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Return and Enter are swallowed as well as Escape, so the keyboard never accepts or rejects
    // the dialog; it closes through Finish or the window's close button.
    case Qt::Key_Escape: event->accept(); return;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace ostrel::ui
