// "Domino Server File Selection": where databases on Domino servers are picked and added to
// page 0's source list. Step 1 finds servers (typed, or searched among those the Notes client
// knows) and lists the databases of the server clicked; step 2 ticks databases and adds them
// with their server. Searches and listings run on a worker thread of the dialog; while one
// runs the dialog is busy: every control but Stop is disabled and the dialog does not close.
// Enter and Escape are not acted on by the dialog.
#pragma once

#include <QDialog>
#include <QString>
#include <thread>

#include "ui/gui_forwarder.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace ostrel::ui {

class CMainFrame;

class CDominoServerFileDlg : public QDialog {
  Q_OBJECT

 public:
  CDominoServerFileDlg(CMainFrame& frame, QWidget* parent = nullptr);
  // A worker still running is told to stop and waited for.
  ~CDominoServerFileDlg() override;

  // The commands of the buttons and of a click on a server.
  void AddDominoServer();
  void SearchServers();
  void ServerClicked();
  void SetAllTicked(bool ticked);
  void AddSelectedFiles();
  void StopWork();

  bool Busy() const { return worker_.joinable(); }
  // The texts of a list's rows, top first; the database rows with their tick.
  QStringList ServerNames() const;
  QStringList DatabasePaths() const;
  std::vector<bool> DatabaseTicks() const;

  QLineEdit* ServerEdit() const { return server_edit_; }
  QTableWidget* ServerList() const { return server_list_; }
  QTableWidget* DatabaseList() const { return database_list_; }
  QLabel* StatusLine() const { return status_; }
  QPushButton* SearchButton() const { return search_; }
  QPushButton* StopButton() const { return stop_; }

 signals:
  // The worker has ended and the dialog is idle again.
  void WorkEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* NewButton(const QString& caption);
  // Busy: every control disabled but Stop, Stop shown in place of Search, the busy indicator
  // running, the status line set. Idle: the reverse, the status line empty.
  void SetBusy(bool busy, const QString& status = QString());
  void StartWorker(std::function<void()> work);
  void WorkerEnded();
  void InsertServerOnTop(const QString& name);
  void Inform(std::u16string_view text);

  CMainFrame& frame_;
  QLineEdit* server_edit_;
  QPushButton* add_server_;
  QTableWidget* server_list_;
  QPushButton* search_;
  QPushButton* stop_;
  QProgressBar* busy_indicator_;
  QLabel* status_;
  QTableWidget* database_list_;
  QPushButton* select_all_;
  QPushButton* unselect_all_;
  QPushButton* add_;
  QPushButton* finish_;
  QString listed_server_;
  GuiForwarder forwarder_{this};
  std::thread worker_;
};

}  // namespace ostrel::ui
