// Page 1 as the GUI tests drive it: a generated mailbox chosen as if by page 0's Preview, the
// page shown and its folder scan awaited, and the clicks a user makes on the tree and the list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mailbox.h"
#include "ui/pages/folder_tree_view.h"
#include "wizard_harness.h"

class QTreeWidgetItem;

namespace ostrel::ui::test {

class PreviewPageTest : public ::testing::Test {
 protected:
  // Generates the profile's mailbox (nsfgen, seed 1; items for bench) and shows page 1 on it.
  void Open(const std::string& profile, int items = 0);
  // Shows page 1 on the mailbox at path and waits for the scan to end.
  void OpenPath(const std::string& path);

  QTreeWidgetItem* Node(std::u16string_view folder_path) const;
  // Clicks the node's label, or its check box, where the user would.
  void ClickLabel(QTreeWidgetItem* node);
  void ClickCheck(QTreeWidgetItem* node);
  // Clicks the folder's label and waits until its items are listed.
  void OpenFolder(std::u16string_view folder_path);
  // The row whose Subject is subject; -1 when there is none.
  int RowOf(std::u16string_view subject) const;
  // Clicks a cell of the row, as the user does to preview it.
  void ClickRow(int row);
  // The nsfgen summary entries of a view.
  const nsfgen::SummaryView& View(const std::string& name) const;
  bool WaitIdle(int timeout_ms = 60000);

  WizardHarness wizard;
  CMainFrame* frame = nullptr;
  C2MeskFolderTreeView* page = nullptr;
  std::string mailbox;
  std::vector<nsfgen::SummaryView> summary;
};

}  // namespace ostrel::ui::test
