// NotesEngine: the converter's one Notes engine object. It holds the Notes session, the
// database opened by the last folder scan, the view or folder being read, the stop flag that
// every long operation polls, the progress targets it moves (never owned), the last error
// text and two settings (saving mode, show-all-views).
//
// Errors: operations return 1 on success and 0 on failure; a failure stores a text in the last
// error text (the Notes message of the status, or a fixed message), which a later success
// never clears. API failures arrive as LNException once Initialize has switched the API to
// raising them; every operation catches them.
//
// Threads: the session is started on the user-interface thread; a worker brackets its use of
// the engine with InitThread/TermThread on a session object of its own. At most one worker
// uses the engine at a time. The stop flag and the settings read by workers are atomic; the
// engine adds no locks.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "notes/ln_text.h"
#include "notes/progress.h"
#include "notes/saving_mode.h"
#include "platform/notesapi/lncppapi.h"
#include "platform/os/stop_flag.h"

namespace ostrel {

class NotesEngine {
 public:
  NotesEngine() = default;
  ~NotesEngine();
  NotesEngine(const NotesEngine&) = delete;
  NotesEngine& operator=(const NotesEngine&) = delete;

  // Switches the API to raising exceptions and starts the session. Failure: 0 and the last
  // error text "Unable to initlise lotus notes". Also 0 when the stop flag is set.
  int Initialize();
  // Closes the open database and ends the session; API failures are swallowed.
  void Close();
  std::u16string LastErrorText() const { return last_error_; }

  static LNString ToLNString(std::u16string_view text) { return ostrel::ToLNString(text); }
  static std::u16string FromLNString(const LNString& value) { return ostrel::FromLNString(value); }

  // Opens the database at path on server ("" = local), keeps it open in the engine and lists
  // its folders and the views worth converting (see IsListedView) as name + "\", in the
  // database's view order; indices, when given, receives the place of each in the folder array
  // (two folders may have the same name). A visible scan (silent false) moves the scan wait
  // window and fills the folder tree when they are set. 0 with the reason in the last error
  // text; a stop before the listing gives 0, a stop during it 1 with the names found so far.
  // A folder or listed view that cannot be opened is left out of the list and kept in
  // ScanProblems.
  int ScanMailbox(std::u16string_view path, std::u16string_view server, std::vector<std::u16string>& folders,
                  bool silent, std::vector<LNINT>* indices = nullptr);

  // The folders and listed views that the last scan left out because they cannot be opened:
  // name + "\" and the Notes message of the failure.
  struct ScanProblem {
    std::u16string name;
    std::u16string reason;
  };
  const std::vector<ScanProblem>& ScanProblems() const { return scan_problems_; }

  // Opens the named folder (one trailing "\" is removed) of the open database into the current
  // folder and hands it to list_entries when its name reads back unchanged; closes it after.
  // Does nothing when the stop flag is set; failures are swallowed.
  void OpenFolderForList(std::u16string_view name,
                         const std::function<void(LNViewFolder& folder)>& list_entries);

  // The servers known to the Notes client. 0: "Unable to find server, please try after some
  // time", or the Notes message of a raised status.
  int ListServerNames(std::vector<std::u16string>& names);
  // The databases of a server ("" = local) that can be opened: file paths and file names in
  // parallel lists. 0: "Unable to find database from server, please try after some time",
  // "No file found in selected server", or the Notes message of a raised status. When the
  // server has databases but none of them opens, the result is 1 with empty lists and the last
  // error text is the Notes message of the last failure (unless a stop cut the listing short).
  int ListServerDatabases(std::u16string_view server, std::vector<std::u16string>& paths,
                          std::vector<std::u16string>& names);

  // Stores the Notes message of status as the last error text, or a fixed text.
  void SetNotesError(LNSTATUS status);
  void SetErrorText(std::u16string_view text) { last_error_ = text; }

  // The stop flag: set by the user-interface thread, polled by workers, cleared only by the
  // operation that starts new work.
  void RequestStop() { stop_.Request(); }
  void ClearStop() { stop_.Clear(); }
  bool StopRequested() const { return stop_.Requested(); }
  StopFlag& Stop() { return stop_; }
  const StopFlag& Stop() const { return stop_; }

  bool SessionStarted() const { return session_started_ != 0; }
  bool DatabaseOpen() const { return database_open_ != 0; }
  LNNotesSession& Session() { return session_; }
  LNDatabase& Database() { return database_; }
  LNViewFolder& CurrentFolder() { return current_folder_; }
  const LNViewFolderArray& FolderArray() const { return folder_array_; }

  void SetItemBar(ProgressTarget* bar) { item_bar_ = bar; }
  ProgressTarget* ItemBar() const { return item_bar_; }
  void SetBodyBar(ProgressTarget* bar) { body_bar_ = bar; }
  ProgressTarget* BodyBar() const { return body_bar_; }
  void SetFolderTree(FolderTreeTarget* tree) { folder_tree_ = tree; }
  FolderTreeTarget* FolderTree() const { return folder_tree_; }
  void SetScanWaitWindow(ScanWaitWindow* window) { scan_wait_ = window; }
  ScanWaitWindow* ScanWait() const { return scan_wait_; }

  void SetSavingMode(SavingMode mode) { saving_mode_.store(static_cast<int>(mode)); }
  SavingMode GetSavingMode() const { return static_cast<SavingMode>(saving_mode_.load()); }
  void SetShowAllViews(bool on) { show_all_views_.store(on ? 1 : 0); }
  bool ShowAllViews() const { return show_all_views_.load() != 0; }

  // The preview's large-body flags: ask before previewing a large rich-text body (1), and the
  // last answer (1 show, 0 do not show). Both 1 initially. Nothing reads them until the
  // wizard's preview exists; they are kept here for it.
  std::atomic<int>& LargePreviewAsk() { return large_preview_ask_; }
  std::atomic<int>& LargePreviewShow() { return large_preview_show_; }

 private:
  void CloseDatabase();
  void ListEntry(LNINT index, std::vector<std::u16string>& folders, std::vector<LNINT>* indices, bool silent,
                 int& folder_count, long& total_entries);

  std::u16string last_error_;
  int session_started_ = 0;
  int database_open_ = 0;
  LNNotesSession session_;
  LNDatabase database_;
  LNViewFolder current_folder_;
  LNViewFolderArray folder_array_;
  std::vector<ScanProblem> scan_problems_;
  LNSTATUS last_status_ = LNNOERROR;
  ProgressTarget* item_bar_ = nullptr;
  ProgressTarget* body_bar_ = nullptr;
  FolderTreeTarget* folder_tree_ = nullptr;
  StopFlag stop_;
  ScanWaitWindow* scan_wait_ = nullptr;
  std::atomic<int> saving_mode_{0};  // unset until the run chooses
  std::atomic<int> large_preview_ask_{1};
  std::atomic<int> large_preview_show_{1};
  std::atomic<int> show_all_views_{0};
};

}  // namespace ostrel
