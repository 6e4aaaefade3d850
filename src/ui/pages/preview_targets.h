// What the preview page's worker threads write to, carried to the GUI thread: the folder tree
// that a visible scan fills, the wait window's bar and text, and the item list, which receives
// its rows in batches. Every call first passes the page's pause gate, so a worker waits while
// the user is asked whether to stop.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "notes/progress.h"
#include "render/folder_entries.h"

namespace ostrel::ui {

class CFolderTree;
class CItemGrid;
class CWaitDlg;
class GuiForwarder;
class PauseGate;

class ForwardedFolderTree : public FolderTreeTarget {
 public:
  ForwardedFolderTree(CFolderTree& tree, GuiForwarder& forwarder, PauseGate& gate);
  Node InsertFolderPath(std::u16string_view path, int image, long data) override;
  void SetItemData(Node node, long data) override;
  void Expand(Node node) override;
  void SetCheck(Node node, bool checked) override;

 private:
  // The nodes handed out are numbers into the paths inserted; the GUI side finds them by path.
  const std::u16string& PathOf(Node node) const;
  void Forward(std::u16string path, std::function<void(CFolderTree&, std::u16string_view)> call);

  CFolderTree& tree_;
  GuiForwarder& forwarder_;
  PauseGate& gate_;
  std::vector<std::u16string> paths_;
};

// The listing moves the bar once per entry: only changes of position or text reach the GUI
// thread, so a folder of many thousands of entries does not flood it.
class ForwardedWaitWindow : public ScanWaitWindow {
 public:
  ForwardedWaitWindow(CWaitDlg& window, GuiForwarder& forwarder, PauseGate& gate);
  void SetPos(int pos) override;
  void SetText(std::u16string_view text) override;
  void Repaint() override;

 private:
  CWaitDlg& window_;
  GuiForwarder& forwarder_;
  PauseGate& gate_;
  int pos_ = -1;
  bool changed_ = false;
};

// Rows go to the grid in batches: the first row at once, then whatever has come in each time
// kBatchInterval has passed or kBatchRows are waiting, and the rest at Flush.
class ForwardedItemList : public ItemListTarget {
 public:
  static constexpr std::chrono::milliseconds kBatchInterval{40};
  static constexpr std::size_t kBatchRows = 500;

  ForwardedItemList(CItemGrid& grid, GuiForwarder& forwarder, PauseGate& gate);
  void AddRow(ItemRow row) override;
  void Flush();
  int RowsAdded() const { return rows_added_; }

 private:
  CItemGrid& grid_;
  GuiForwarder& forwarder_;
  PauseGate& gate_;
  std::vector<ItemRow> pending_;
  std::chrono::steady_clock::time_point last_flush_{};
  int rows_added_ = 0;
};

}  // namespace ostrel::ui
