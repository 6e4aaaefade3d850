/*
 * Forwards what the preview page's workers write to the folder tree, the wait window and the item
 * grid. Each write passes the pause gate and is posted through the forwarder to the widget. The
 * folder tree hands out numbered handles kept with their paths on the worker side, and each later
 * call finds its item again by path on the GUI side. The wait window posts only changes and
 * repaints only after one, and the item list collects rows and posts them in batches.
 */
#include "ui/pages/preview_targets.h"

#include "ui/widgets/folder_tree.h"
#include "ui/gui_forwarder.h"
#include "ui/widgets/item_grid.h"
#include "ui/pause_gate.h"
#include "ui/qt_text.h"
#include "ui/widgets/text_progress_bar.h"
#include "ui/dialogs/wait_window.h"

namespace ostrel::ui {

ForwardedFolderTree::ForwardedFolderTree(CFolderTree& tree, GuiForwarder& forwarder, PauseGate& gate)
    : tree_(tree), forwarder_(forwarder), gate_(gate) {}

const std::u16string& ForwardedFolderTree::PathOf(Node node) const {
  // Only handles returned by InsertFolderPath are valid here: handle 3 reads paths_[2].
  return paths_[reinterpret_cast<std::uintptr_t>(node) - 1];
}

void ForwardedFolderTree::Forward(std::u16string path,
                                  std::function<void(CFolderTree&, std::u16string_view)> call) {
  gate_.Pass();
  CFolderTree* tree = &tree_;
  forwarder_.Post([tree, path = std::move(path), call = std::move(call)] { call(*tree, path); });
}

FolderTreeTarget::Node ForwardedFolderTree::InsertFolderPath(std::u16string_view path, int image, long data) {
  // Each inserted path stays in paths_ for the object's life so later calls can find it by handle,
  // and Forward gets its own copy to post.
  paths_.emplace_back(path);
  Forward(paths_.back(),
          [image, data](CFolderTree& tree, std::u16string_view p) { tree.InsertFolderPath(p, image, data); });
  // The node is an opaque handle: the path's 1-based number, never dereferenced.
  const std::uintptr_t number = paths_.size();
  return reinterpret_cast<Node>(number);  // NOLINT(performance-no-int-to-ptr)
}

void ForwardedFolderTree::SetItemData(Node node, long data) {
  Forward(PathOf(node), [data](CFolderTree& tree, std::u16string_view p) {
    // FindFolderPath gives no item when the tree has no such path, and the call then does nothing.
    if (QTreeWidgetItem* item = tree.FindFolderPath(p)) tree.SetItemData(item, data);
  });
}

void ForwardedFolderTree::Expand(Node node) {
  Forward(PathOf(node), [](CFolderTree& tree, std::u16string_view p) {
    if (QTreeWidgetItem* item = tree.FindFolderPath(p)) item->setExpanded(true);
  });
}

void ForwardedFolderTree::SetCheck(Node node, bool checked) {
  Forward(PathOf(node), [checked](CFolderTree& tree, std::u16string_view p) {
    if (QTreeWidgetItem* item = tree.FindFolderPath(p)) tree.SetCheck(item, checked);
  });
}

ForwardedWaitWindow::ForwardedWaitWindow(CWaitDlg& window, GuiForwarder& forwarder, PauseGate& gate)
    : window_(window), forwarder_(forwarder), gate_(gate) {}

void ForwardedWaitWindow::SetPos(int pos) {
  gate_.Pass();
  // A repeated position posts nothing. Because pos_ starts at -1, a first position of 0 still goes
  // through.
  if (pos == pos_) return;
  pos_ = pos;
  changed_ = true;
  CWaitDlg* window = &window_;
  forwarder_.Post([window, pos] { window->Bar()->SetPos(pos); });
}

void ForwardedWaitWindow::SetText(std::u16string_view text) {
  gate_.Pass();
  changed_ = true;
  CWaitDlg* window = &window_;
  forwarder_.Post([window, text = QStr(text)] { window->SetLineText(text); });
}

void ForwardedWaitWindow::Repaint() {
  // The update is posted only if a position or text was posted since the last repaint. Unlike the
  // other calls, Repaint does not pass the gate.
  if (!changed_) return;
  changed_ = false;
  CWaitDlg* window = &window_;
  forwarder_.Post([window] { window->update(); });
}

ForwardedItemList::ForwardedItemList(CItemGrid& grid, GuiForwarder& forwarder, PauseGate& gate)
    : grid_(grid), forwarder_(forwarder), gate_(gate) {}

void ForwardedItemList::AddRow(ItemRow row) {
  gate_.Pass();
  // rows_added_ counts every row given, whether it has been flushed yet or not.
  pending_.push_back(std::move(row));
  ++rows_added_;
  const auto now = std::chrono::steady_clock::now();
  // last_flush_ starts at the clock's epoch, so the first row is flushed at once. After that a
  // batch goes out when 500 rows wait or 40 ms have passed since the last flush, checked only when
  // a row arrives.
  if (pending_.size() >= kBatchRows || now - last_flush_ >= kBatchInterval) Flush();
}

void ForwardedItemList::Flush() {
  // The time is reset even when nothing is pending, so an empty Flush still pushes back the next
  // timed batch.
  last_flush_ = std::chrono::steady_clock::now();
  if (pending_.empty()) return;
  CItemGrid* grid = &grid_;
  // The pending rows are moved into the posted call, and clear then puts the moved-from vector
  // back into a known empty state.
  forwarder_.Post([grid, rows = std::move(pending_)]() mutable { grid->AppendRows(std::move(rows)); });
  pending_.clear();
}

}  // namespace ostrel::ui
