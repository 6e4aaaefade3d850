// Folder discovery of a mailbox: ScanMailbox and OpenFolderForList.
#include <string>

#include "notes/api_check.h"
#include "notes/folder_filter.h"
#include "notes/notes_engine.h"

namespace ostrel {
namespace {

std::u16string ScanText(int folders, long total, std::u16string_view last) {
  auto number = [](long n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  };
  return u"Please wait, the file is being scanned for emails and other items ...\r\n\r\n"
         u"Total Folder Found     :" +
         number(folders) + u"  Total Email Found    :" + number(total) + u"\r\nLast Folder Found     :" +
         std::u16string(last);
}

}  // namespace

int NotesEngine::ScanMailbox(std::u16string_view path, std::u16string_view server,
                             std::vector<std::u16string>& folders, bool silent, std::vector<LNINT>* indices) {
  folders.clear();
  if (indices) indices->clear();
  scan_problems_.clear();
  CloseDatabase();
  folder_array_.Clear();
  try {
    Require(session_.GetDatabase(ToLNString(path), &database_, ToLNString(server)));
  } catch (const LNException& e) {
    SetNotesError(e.GetStatus());
    return 0;
  }
  if (StopRequested()) return 0;
  try {
    Require(database_.Open(0));
  } catch (const LNException& e) {
    SetNotesError(e.GetStatus());
    database_open_ = 0;
    return 0;
  }
  database_open_ = 1;
  if (StopRequested()) return 0;
  try {
    Require(database_.GetViewFolders(&folder_array_, TRUE));
  } catch (const LNException& e) {
    SetNotesError(e.GetStatus());
    return 0;
  }
  if (StopRequested()) return 0;

  int folder_count = 0;
  long total_entries = 0;
  const LNINT count = folder_array_.GetCount();
  try {
    for (LNINT o = 0; o < count && !StopRequested(); ++o)
      ListEntry(o, folders, indices, silent, folder_count, total_entries);
  } catch (const LNException& e) {
    SetNotesError(e.GetStatus());
    return 0;
  }
  return 1;
}

// One entry of the view and folder array: appended to folders when it is a folder or a listed
// view; a visible scan also shows it in the tree and the wait window. An entry that cannot be
// opened is skipped (and kept in the scan problems when it would have been taken); other API
// failures are raised to the caller.
void NotesEngine::ListEntry(LNINT index, std::vector<std::u16string>& folders, std::vector<LNINT>* indices,
                            bool silent, int& folder_count, long& total_entries) {
  const LNINT count = folder_array_.GetCount();
  if (!silent && scan_wait_) {
    scan_wait_->SetPos(static_cast<int>((100LL * (index + 1)) / count));
    scan_wait_->Repaint();
  }
  LNViewFolder view;
  std::u16string name;
  bool taken = false;
  try {
    view = folder_array_[index];
    // Name and kind are known before the view is opened.
    name = FromLNString(view.GetName());
    taken = view.IsFolder() || IsListedView(name, ShowAllViews());
    Require(view.Open(0));
  } catch (const LNException& e) {
    if (taken) scan_problems_.push_back({name + u"\\", NotesErrorText(e.GetStatus())});
    return;
  }
  if (taken) {
    folders.push_back(name + u"\\");
    if (indices) indices->push_back(index);
    if (!silent && folder_tree_) {
      ++folder_count;
      const long entries = view.GetEntryCount();
      total_entries += entries;
      const int icon = FolderIconCode(name, entries);
      FolderTreeTarget::Node node = folder_tree_->InsertFolderPath(name + u"\\", icon, 0);
      folder_tree_->SetItemData(node, entries);
      folder_tree_->Expand(node);
      folder_tree_->SetCheck(node, false);
      if (scan_wait_) {
        scan_wait_->SetText(ScanText(folder_count, total_entries, name));
        scan_wait_->Repaint();
      }
    }
  }
  Require(view.Close());
}

void NotesEngine::OpenFolderForList(std::u16string_view name,
                                    const std::function<void(LNViewFolder& folder)>& list_entries) {
  if (StopRequested() || !database_open_) return;
  if (!name.empty() && name.back() == u'\\') name.remove_suffix(1);
  try {
    const LNString wanted = ToLNString(name);
    if (!database_.ViewFolderExists(wanted)) return;
    Require(database_.GetViewFolder(wanted, &current_folder_));
    Require(current_folder_.Open(0));
    if (FromLNString(current_folder_.GetName()) == name && !StopRequested()) list_entries(current_folder_);
    Require(current_folder_.Close());
  } catch (const std::exception&) {
    // The item list simply stays as the listing left it.
  }
}

}  // namespace ostrel
