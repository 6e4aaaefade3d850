// uishots: walks the wizard on the display it is given (scripts/screenshots.sh runs it under
// Xvfb) and writes a PNG of each page and dialog into a folder. Given mailboxes, it converts
// them at the end on the real print chain and photographs page 2 during and after the run.
// --font-pt N shows everything in the application font at N points; OSTREL_PALETTE=dark (read
// as by ostrelconv) in a dark palette.
// Usage: uishots FOLDER [--only NAME,NAME,...] [--font-pt N] [MAILBOX.nsf ...]
#include <QApplication>
#include <QFont>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QThread>
#include <QTreeWidget>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <cstdlib>
#include <iostream>

#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/text.h"
#include "preview_shots.h"
#include "shooter.h"
#include "ui/app_palette.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/advance_settings_dialog.h"
#include "ui/dialogs/completion_dialog.h"
#include "ui/dialogs/ghostscript_dialog.h"
#include "ui/dialogs/long_path_dialog.h"
#include "ui/main_frame.h"
#include "ui/dialogs/pdf_settings_dialog.h"
#include "ui/pages/save_view.h"
#include "ui/dialogs/saving_progress_window.h"
#include "ui/widgets/text_progress_bar.h"
#include "ui/dialogs/wait_window.h"
#include "ui/pages/welcome_view.h"
#include "ui/wizard_host.h"
#include "ui/pages/wizard_run.h"

using namespace ostrel::ui;
using ostrel::uishots::DialogStep;

namespace {

// Clicks the first push button whose text, with the & mnemonic markers removed, is exactly "OK".
// It does nothing if there is no such button.
void ClickOk(QDialog& dialog) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK")) return button->click();
}

// Sets the current cell first and then selects the whole row, so that both the focus and the
// selection point at row.
void SelectRow(QTableWidget* list, int row) {
  list->setCurrentCell(row, 0);
  list->selectRow(row);
}

// Processes events until done() holds (or three minutes have passed); returns done().
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  // Each round handles events for up to 20 ms and then sleeps 10 ms; 180000 ms is the three-minute
  // limit.
  while (!done() && timer.elapsed() < 180000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  // done() is checked again so that a condition that became true at the timeout is still reported
  // as met.
  return done();
}

// Converts the mailboxes from page 0 into ~/PDF and photographs page 2 while the run works
// and after it.
bool ShootRun(CMainFrame& frame, const std::vector<std::u16string>& mailboxes,
              ostrel::uishots::ShotDialogs& dialogs, ostrel::uishots::ShotRunner& runner,
              ostrel::uishots::Shooter& shooter) {
  C1MeskWelcomeView* sources = frame.Host()->WelcomePage();
  C3MeskSaveNsfToPst* saving = frame.Host()->SavePage();
  // Clears the list first so that only the mailboxes from the command line are converted.
  sources->RemoveAll();
  dialogs.files = mailboxes;
  sources->AddFiles();
  // Four dialog steps, in order. The first clicks the dialog's tool button before OK, and the rest
  // only press OK. None of these steps carries a name, unlike the steps set up in main.
  runner.steps = {{[](QDialog& d) { d.findChild<QToolButton*>()->click(); }, {}, ClickOk},
                  {{}, {}, ClickOk},
                  {{}, {}, ClickOk},
                  {{}, {}, ClickOk}};
  sources->OnNextStep();
  QTreeWidget* statuses = saving->StatusList();
  // Waits until the first status row reads "Processing..." and the item bar shows text, so that
  // the running shot shows real progress. On timeout it returns false and main exits with 1.
  if (!WaitFor([&] {
        return statuses->topLevelItemCount() > 0 &&
               statuses->topLevelItem(0)->text(1) == QStringLiteral("Processing...") &&
               !saving->BarOf(ostrel::ui::RunBar::Item)->Text().isEmpty();
      }))
    return false;
  shooter.Shoot(frame, QStringLiteral("page2-running"));
  // The done shot is taken only after both the worker and the frame report that they have stopped.
  if (!WaitFor([&] { return !saving->WorkerRunning() && !frame.Running(); })) return false;
  shooter.Shoot(frame, QStringLiteral("page2-done"));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The palette is applied before any window is built, so that every shot uses it.
  ApplyPaletteFromEnvironment();
  if (argc < 2) {
    std::cerr << "usage: uishots FOLDER [--only NAME,...] [--font-pt N] [MAILBOX.nsf ...]\n";
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  QStringList only;
  std::vector<std::u16string> mailboxes;
  for (int i = 2; i < argc; ++i) {
    // --only and --font-pt consume the next argument. Any other argument, including one of these
    // options given last without a value, is taken as a mailbox path.
    if (std::string(argv[i]) == "--only" && i + 1 < argc) {
      only = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    } else if (std::string(argv[i]) == "--font-pt" && i + 1 < argc) {
      QFont font = QApplication::font();
      // atoi gives 0 for text that is not a number.
      font.setPointSize(std::atoi(argv[++i]));
      QApplication::setFont(font);
    } else {
      mailboxes.push_back(ostrel::Utf8ToUtf16(argv[i]));
    }
  }
  ostrel::uishots::Shooter shooter(folder, only);
  ostrel::uishots::ShotDialogs dialogs(shooter);
  ostrel::uishots::ShotRunner runner(shooter);

  // The conversion runs use the ostrelconv program from the folder of this executable. A null
  // frame ends the program with status 1.
  std::unique_ptr<CMainFrame> frame = CMainFrame::Create(
      {dialogs, runner, ConversionRunFactory(ostrel::JoinPath(ostrel::ExecutableFolder(), "ostrelconv"))});
  if (!frame) return 1;
  frame->resize(1200, 760);
  frame->show();
  C1MeskWelcomeView* sources = frame->Host()->WelcomePage();
  shooter.Shoot(*frame, QStringLiteral("page0-empty"));

  dialogs.files = {u"/home/ann/Mail/jdoe.nsf", u"/home/ann/Mail/archive2009.nsf",
                   u"/srv/share/Team Mailboxes/projects.nsf"};
  sources->AddFiles();
  frame->AddServerFiles(u"Hub/Acme", {u"mail/asmith.nsf", u"mail/bjones.nsf"});
  SelectRow(sources->FileList(), 2);
  shooter.Shoot(*frame, QStringLiteral("page0-files"));

  // Adding a file that is already in the list, with the box name message-duplicate set for the
  // prompt that follows.
  dialogs.files = {u"/home/ann/Mail/jdoe.nsf"};
  dialogs.box_names = {QStringLiteral("message-duplicate")};
  sources->AddFiles();
  // Selects the last row whose second column has text. This row is the one the preview step then
  // acts on.
  for (int row = 0; row < sources->FileList()->rowCount(); ++row)
    if (!sources->FileList()->item(row, 1)->text().isEmpty()) SelectRow(sources->FileList(), row);
  dialogs.box_names = {QStringLiteral("message-preview-domino")};
  sources->OnPreviewStep();

  const QString out = QDir::homePath() + QStringLiteral("/PDF");
  QDir().mkpath(out);
  dialogs.folder = out.toStdU16String();
  // Steps for the dialogs that OnNextStep opens, in order. The destination dialog clicks its tool
  // button. The PDF settings dialog turns on the open password and the print permission with their
  // passwords. The saving-mode dialog is shot but not confirmed.
  runner.steps = {
      {[](QDialog& d) { d.findChild<QToolButton*>()->click(); }, QStringLiteral("destination"), ClickOk},
      {[](QDialog& d) {
         auto& settings = static_cast<CPdfSettingsDlg&>(d);
         settings.YesButton()->click();
         settings.OpenPassword()->setText(QStringLiteral("reader"));
         settings.Print()->click();
         settings.PermissionPassword()->setText(QStringLiteral("owner"));
       },
       QStringLiteral("pdf-settings"), ClickOk},
      {{}, QStringLiteral("saving-mode"), {}},
  };
  sources->OnNextStep();
  shooter.Shoot(*frame, QStringLiteral("page2-idle"));
  ostrel::uishots::ShootPreviewPage(*frame, shooter);
  frame->ShowNextPage(-1);

  runner.steps = {{[](QDialog& d) {
                     auto& prompt = static_cast<CLongPathDlg&>(d);
                     prompt.FolderField()->setText(QStringLiteral("/home/ann/PDF"));
                     prompt.FileNameField()->setText(QStringLiteral("Mail2009"));
                   },
                   QStringLiteral("long-path"),
                   {}}};
  // The long-path prompt is run directly with one step that fills its folder and file name fields.
  CLongPathDlg long_path(u"Projects\\2009\\", dialogs, frame.get());
  runner.Exec(long_path);

  const std::pair<QString, std::function<std::unique_ptr<QDialog>()>> windows[] = {
      {QStringLiteral("completion"),
       [&] {
         return std::make_unique<CCompletionDlg>(QStringLiteral("Saving Complete"),
                                                 QStringLiteral("/home/ann/PDF/ConvertedItems"), dialogs,
                                                 frame.get());
       }},
      {QStringLiteral("ghostscript-missing"),
       [&] { return std::make_unique<CGhostscriptDlg>(dialogs, frame.get()); }},
      {QStringLiteral("about"), [&] { return std::make_unique<CAboutDlg>(dialogs, frame.get()); }},
      {QStringLiteral("advance-settings"),
       [&] { return std::make_unique<CDlgAdvanceSettings>(frame.get()); }},
  };
  // Each dialog is created fresh and run with a single named step, and it is destroyed at the end
  // of its pass.
  for (const auto& [name, make] : windows) {
    const std::unique_ptr<QDialog> dialog = make();
    runner.steps = {{{}, name, {}}};
    runner.Exec(*dialog);
  }

  ostrel::uishots::ShootDominoDialog(*frame, runner, dialogs);

  // Sets the wait window to a scan at 25 percent, shoots it and hides it again, so that no later
  // shot shows it.
  CWaitDlg* wait = frame->WaitWindow();
  wait->ShowScanProgress(QStringLiteral("Scanning"));
  wait->SetLineText(QStringLiteral("Getting folder 3 of 12 : Projects\\2009"));
  wait->Bar()->SetPos(25);
  shooter.Shoot(*wait, QStringLiteral("wait-window"));
  wait->HideScanProgress();

  CSavingProgressDlg saving(dialogs, frame.get());
  saving.ShowProgress();
  saving.SetPos(40);
  shooter.Shoot(saving, QStringLiteral("saving-progress"));
  saving.HideProgress();

  // The real conversion is photographed only when mailboxes were given. A run that does not finish
  // within the wait limit makes the exit status 1.
  if (!mailboxes.empty()) {
    frame->ShowNextPage(-1);
    if (!ShootRun(*frame, mailboxes, dialogs, runner, shooter)) {
      std::cerr << "uishots: the run did not come to its end\n";
      return 1;
    }
  }

  // Closing the frame raises the question-close box, which is answered No here.
  dialogs.box_names = {QStringLiteral("question-close")};
  dialogs.answers = {ostrel::Answer::No};
  frame->close();
  return 0;
}
