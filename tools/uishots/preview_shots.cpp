/*
 * Builds the data behind two screenshots and drives the wizard into the state to be photographed.
 * ShootPreviewPage writes a sample mailbox under the home folder and points the run inputs at it
 * as a single source. It then advances to the folder page, waiting out each background load before
 * ticking a folder, opening the Inbox and selecting an e-mail. ShootDominoDialog writes sample
 * databases and a notes.ini under the machine root, then queues one dialog step that searches,
 * picks a server and photographs the dialog.
 */
#include "preview_shots.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidgetItem>
#include <fstream>

#include "mailbox.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "ui/dialogs/domino_dialog.h"
#include "ui/widgets/folder_tree.h"
#include "ui/pages/folder_tree_view.h"
#include "ui/widgets/item_grid.h"
#include "ui/widgets/kept_splitter.h"
#include "ui/wizard_host.h"

namespace ostrel::uishots {

namespace {

template <typename Done>
void WaitFor(Done done) {
  // Pumps events while polling, so the page's worker can report completion; there is no timeout,
  // so a worker that never finishes hangs here.
  while (!done()) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

bool WriteMailbox(const std::string& profile, const std::string& path) {
  // Creates the parent folder first by dropping the last '/' segment, e.g. "/x/Mail/jdoe.nsf"
  // gives "/x/Mail".
  QDir().mkpath(QString::fromStdString(path).section(QLatin1Char('/'), 0, -2));
  nsfgen::Options options;
  options.profile = profile;
  std::string error;
  return nsfgen::Generate(options, path, nullptr, &error);
}

}  // namespace

void ShootPreviewPage(ui::CMainFrame& frame, Shooter& shooter) {
  const std::string mailbox = QDir::homePath().toStdString() + "/Mail/jdoe.nsf";
  // Without the mailbox there is nothing to show, so no picture is taken.
  if (!WriteMailbox("sample", mailbox)) return;
  RunInputs& inputs = frame.Inputs();
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = Utf8ToUtf16(mailbox);
  inputs.server_name.clear();
  ui::C2MeskFolderTreeView* page = frame.Host()->FolderPage();
  frame.ShowNextPage(0);
  // The folder tree must be filled before FindFolderPath can find anything.
  WaitFor([&] { return !page->WorkerRunning(); });
  page->InnerSplitter()->SetPosition(320);
  if (QTreeWidgetItem* projects = page->Tree()->FindFolderPath(u"Projects\\"))
    projects->setCheckState(0, Qt::Checked);
  page->OnFolderClicked(QStringLiteral("($Inbox)\\"));
  // Clicking a folder starts another load; the item list is read only after it ends.
  WaitFor([&] { return !page->WorkerRunning(); });
  if (QTreeWidgetItem* inbox = page->Tree()->FindFolderPath(u"($Inbox)\\"))
    page->Tree()->setCurrentItem(inbox);
  ui::CItemGrid* grid = page->ItemList();
  // The loop does not stop at a match, so every row with this subject is selected and clicked in
  // turn.
  for (int row = 0; row < grid->RowCount(); ++row) {
    if (grid->Model()->Row(row).subject != u"Budget 2009 first draft") continue;
    grid->selectRow(row);
    page->OnItemClicked(row);
  }
  // Makes the frame active so it is captured as it looks with focus.
  QApplication::setActiveWindow(&frame);
  shooter.Shoot(frame, QStringLiteral("page1"));
}

void ShootDominoDialog(ui::CMainFrame& frame, ShotRunner& runner, ShotDialogs& dialogs) {
  const std::string notes = JoinPath(MachineRoot(), "notes");
  for (const char* database : {"mail/asmith.nsf", "mail/bjones.nsf", "mail/ckumar.nsf", "archive/2009.nsf"})
    if (!WriteMailbox("sample", JoinPath(notes, std::string("hub/") + database))) return;
  std::ofstream(JoinPath(notes, "notes.ini"))
      << "Directory=data\nServer1=Hub/Acme\nServer1_Directory=hub\nServer2=Mail01/"
         "Acme\nServer2_Directory=hub\n";

  ui::CDominoServerFileDlg dialog(frame, &frame);
  // A question box shown during the step is photographed under this name and answered Yes.
  dialogs.box_names = {QStringLiteral("question-enumerate")};
  dialogs.answers = {Answer::Yes};
  runner.steps = {{[&](QDialog&) {
                     dialog.ServerEdit()->setText(QStringLiteral("10.1.2.3"));
                     dialog.AddDominoServer();
                     dialog.SearchButton()->click();
                     WaitFor([&] { return !dialog.Busy(); });
                     QTableWidget* servers = dialog.ServerList();
                     const QList<QTableWidgetItem*> hub =
                         servers->findItems(QStringLiteral("HUB/ACME"), Qt::MatchExactly);
                     // Without the HUB/ACME row the step ends early; the "domino" picture is still
                     // taken.
                     if (hub.isEmpty()) return;
                     servers->setCurrentItem(hub.front());
                     dialog.ServerClicked();
                     WaitFor([&] { return !dialog.Busy(); });
                     // Unticks the first database so the picture shows a mixed selection.
                     dialog.DatabaseList()->item(0, 0)->setCheckState(Qt::Unchecked);
                   },
                   QStringLiteral("domino"),
                   {}}};
  runner.Exec(dialog);
}

}  // namespace ostrel::uishots
