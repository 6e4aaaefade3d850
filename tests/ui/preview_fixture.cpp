/*
 * Fixture for the preview page. Open generates a mailbox with nsfgen in a temporary folder and
 * hands it to OpenPath, which starts the wizard on that single file and waits for the folder scan.
 * The helpers click tree labels, check boxes and grid rows at their centres through QTest, so the
 * widgets' own mouse handling runs. OpenFolder requires its click to start a listing and then
 * waits for it. WaitIdle holds until neither a listing worker nor a save is running.
 */
#include "preview_fixture.h"

#include <QTest>

#include "platform/os/text.h"
#include "support/test_env.h"
#include "ui/app_profile.h"
#include "ui/widgets/folder_tree.h"
#include "ui/widgets/item_grid.h"
#include "ui/wizard_host.h"

namespace ostrel::ui::test {

void PreviewPageTest::Open(const std::string& profile, int items) {
  mailbox = ostrel::test::MakeTempFolder("mbx") + "/" + profile + ".nsf";
  nsfgen::Options options;
  options.profile = profile;
  // A count of 0 or less keeps the generator's default number of items.
  if (items > 0) options.items = items;
  std::string error;
  ASSERT_TRUE(nsfgen::Generate(options, mailbox, &summary, &error)) << error;
  OpenPath(mailbox);
}

void PreviewPageTest::OpenPath(const std::string& path) {
  // The mail views only, whatever an earlier test chose in the advance settings.
  ASSERT_TRUE(WriteProfileInt(u"CDlgAdvancesETTINGS", u"Check", 0));
  frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  frame->resize(1200, 800);
  page = frame->Host()->FolderPage();
  RunInputs& inputs = frame->Inputs();
  // A single local file: the server name is cleared.
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = Utf8ToUtf16(path);
  inputs.server_name.clear();
  // Moving to the next page starts the scan of the mailbox.
  frame->ShowNextPage(0);
  ASSERT_TRUE(WaitIdle());
  // The scan ends by bringing the main window to the front again.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
}

bool PreviewPageTest::WaitIdle(int timeout_ms) {
  return WaitUntil([&] { return !page->WorkerRunning() && !page->Saving(); }, timeout_ms);
}

QTreeWidgetItem* PreviewPageTest::Node(std::u16string_view folder_path) const {
  return page->Tree()->FindFolderPath(folder_path);
}

void PreviewPageTest::ClickLabel(QTreeWidgetItem* node) {
  CFolderTree* tree = page->Tree();
  tree->scrollToItem(node);
  // A click on the label opens the folder, while ClickCheck clicks the check box to tick it.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, page->Tree()->LabelRect(node).center());
}

void PreviewPageTest::ClickCheck(QTreeWidgetItem* node) {
  CFolderTree* tree = page->Tree();
  tree->scrollToItem(node);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->CheckRect(node).center());
}

void PreviewPageTest::OpenFolder(std::u16string_view folder_path) {
  QTreeWidgetItem* node = Node(folder_path);
  ASSERT_NE(node, nullptr) << Utf16ToUtf8(folder_path);
  ClickLabel(node);
  ASSERT_TRUE(page->WorkerRunning()) << "the click starts the listing";
  ASSERT_TRUE(WaitIdle());
}

int PreviewPageTest::RowOf(std::u16string_view subject) const {
  for (int r = 0; r < page->ItemList()->RowCount(); ++r)
    if (page->ItemList()->Model()->Row(r).subject == subject) return r;
  // -1 when no row has that subject.
  return -1;
}

void PreviewPageTest::ClickRow(int row) {
  CItemGrid* grid = page->ItemList();
  const QModelIndex index = grid->Model()->index(row, 1);
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

const nsfgen::SummaryView& PreviewPageTest::View(const std::string& name) const {
  for (const nsfgen::SummaryView& view : summary)
    if (view.name == name) return view;
  // The failure is recorded without aborting, and the first view is returned so the caller still
  // gets a reference.
  ADD_FAILURE() << "no view " << name;
  return summary.front();
}

}  // namespace ostrel::ui::test
