// CMainFrame: the converter's main window. It holds the menu bar, the "Standard" toolbar, the
// status bar, the logo link and the wizard host; it owns the Notes engine, the run inputs
// that the pages fill and the run reads, the wizard's flags and the wait window. Its close
// guard refuses to close while a run works, and its key filter gives the wizard its keys.
//
// Every dialog the wizard shows goes through the frame's UserDialogs (message boxes,
// questions, choosers, opening pages and folders) and DialogRunner (its own dialogs), so tests
// answer them without a modal loop.
#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conversion/run_inputs.h"
#include "notes/notes_engine.h"
#include "platform/os/user_dialogs.h"
#include "ui/pages/page_run.h"

class QAction;

namespace ostrel::ui {

class CKeyFilter;
class COstrelEmlConverterGuiView;
class CWaitDlg;
class DialogRunner;

// Command ids of the menu bar and the toolbar.
enum Command : int {
  ID_ADD_FILES = 32773,
  ID_ADD_DOMINO_FILES = 32774,
  ID_EXPORT = 32775,
  ID_APP_EXIT = 57665,
  ID_ADVANCE_SETTINGS = 32776,
  ID_HELP = 32772,
  ID_HOME_PAGE = 32771,
  ID_APP_ABOUT = 57664,
};

struct WizardServices {
  UserDialogs& dialogs;
  DialogRunner& runner;
  RunFactory run_factory;
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the frame and starts the Notes engine. When the engine cannot start, the user is
  // told "Unable to locate Lotus notes, please install lotusnotes on this computer" and the
  // result is null.
  static std::unique_ptr<CMainFrame> Create(WizardServices services);
  ~CMainFrame() override;

  UserDialogs& Dialogs() const { return services_.dialogs; }
  DialogRunner& Runner() const { return services_.runner; }
  const RunFactory& MakeRun() const { return services_.run_factory; }
  NotesEngine& Engine() { return engine_; }
  RunInputs& Inputs() { return inputs_; }
  COstrelEmlConverterGuiView* Host() const { return host_; }
  CWaitDlg* WaitWindow() const { return wait_window_; }
  QAction* CommandAction(Command id) const;

  // Navigation: the host shows page + 1 (or page - 1); afterwards the file-list-active flag is
  // set when the target is page 0 and cleared otherwise.
  void ShowNextPage(int page);
  int ShowPreviousPage(int page);

  int CurrentStepNumber() const { return current_step_number_; }
  void SetCurrentStepNumber(int step) { current_step_number_ = step; }
  bool FileListActive() const { return file_list_active_; }
  // Set while a run works; the close guard reads it.
  bool Running() const { return running_; }
  void SetRunning(bool running) { running_ = running; }
  bool ShowViews() const { return show_views_; }

  // Commands.
  void OnAddFiles();
  void OnAddDominoFiles();
  void OnExport();
  void OnAdvanceSettings();
  void OnlineHelp();
  void OnAppAbout();
  void OpenProductPage();
  // Whether the PDFs can be made: Ghostscript is installed, or the direct engine is chosen,
  // which needs none. When not, shows the Ghostscript-missing dialog.
  bool CheckGhostscript();
  // Opens the menu of the menu bar whose caption underlines the letter key (Alt+F: "&File"), or
  // the first menu for key 0 (F10). False when no menu has that letter.
  bool OpenMenu(int key);
  // The databases a server offers, for page 0 (UWM_ADD_SERVER_FILE).
  void AddServerFiles(std::u16string_view server, const std::vector<std::u16string>& databases);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit CMainFrame(WizardServices services);
  void CreateCommandBars();
  void SetFileListActive(bool active);
  void ReadShowViews();

  WizardServices services_;
  NotesEngine engine_;
  RunInputs inputs_;
  std::map<int, QAction*> commands_;
  COstrelEmlConverterGuiView* host_ = nullptr;
  CWaitDlg* wait_window_ = nullptr;
  CKeyFilter* key_filter_ = nullptr;
  int current_step_number_ = 1;
  bool file_list_active_ = false;
  bool running_ = false;
  bool show_views_ = false;
};

}  // namespace ostrel::ui
