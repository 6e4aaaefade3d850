/*
 * Hosts the wizard's three pages in a QStackedWidget that fills this widget, and routes the
 * frame's requests to them. OnShowPage is the one place that switches the stack and records
 * current_. The file-adding and export handlers act only while current_ is the page they serve, so
 * before the first OnShowPage they do nothing. OnKey instead picks its page from the frame's step
 * number. The typed accessors cast by position, relying on the order in which the constructor
 * fills pages_.
 */
#include "ui/wizard_host.h"

#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/pages/folder_tree_view.h"
#include "ui/main_frame.h"
#include "ui/pages/save_view.h"
#include "ui/pages/welcome_view.h"

namespace ostrel::ui {

COstrelEmlConverterGuiView::COstrelEmlConverterGuiView(CMainFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame) {
  container_ = new QStackedWidget(this);
  // This order fixes the indexes 0, 1 and 2 that the typed accessors cast by. Adding the pages to
  // the stack in the same order keeps stack index k equal to pages_[k].
  pages_ = {new C1MeskWelcomeView(frame, container_), new C2MeskFolderTreeView(frame, container_),
            new C3MeskSaveNsfToPst(frame, container_)};
  for (CMeskCommonBaseView* page : pages_) container_->addWidget(page);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(container_);
}

// Nothing clamps index here, unlike OnShowPage; the caller keeps it within 0 to kPageCount - 1.
CMeskCommonBaseView* COstrelEmlConverterGuiView::Page(int index) const {
  return pages_[static_cast<std::size_t>(index)];
}

C1MeskWelcomeView* COstrelEmlConverterGuiView::WelcomePage() const {
  return static_cast<C1MeskWelcomeView*>(pages_[0]);
}

C2MeskFolderTreeView* COstrelEmlConverterGuiView::FolderPage() const {
  return static_cast<C2MeskFolderTreeView*>(pages_[1]);
}

C3MeskSaveNsfToPst* COstrelEmlConverterGuiView::SavePage() const {
  return static_cast<C3MeskSaveNsfToPst*>(pages_[2]);
}

int COstrelEmlConverterGuiView::CurrentIndex() const {
  // Before any OnShowPage current_ is null, so it matches no page and the result is -1.
  const auto at = std::find(pages_.begin(), pages_.end(), current_);
  return at == pages_.end() ? -1 : static_cast<int>(at - pages_.begin());
}

CMeskCommonBaseView* COstrelEmlConverterGuiView::PageContaining(const QWidget* widget) const {
  // The null check keeps a null widget from matching, and the first page that is or contains the
  // widget is returned.
  for (CMeskCommonBaseView* page : pages_)
    if (widget && (widget == page || page->isAncestorOf(widget))) return page;
  return nullptr;
}

int COstrelEmlConverterGuiView::OnShowPage(int index) {
  // Any index is accepted: 5 shows page 2 and -1 shows page 0. current_ is set before
  // OnPageActivated, so this class's calls made during activation already see the new page.
  index = std::clamp(index, 0, kPageCount - 1);
  container_->setCurrentIndex(index);
  current_ = pages_[static_cast<std::size_t>(index)];
  current_->OnPageActivated();
  return 1;
}

void COstrelEmlConverterGuiView::OnAddFiles() {
  if (current_ == pages_[0]) WelcomePage()->AddFiles();
}

void COstrelEmlConverterGuiView::OnAddLocalFiles(const std::vector<std::u16string>& paths) {
  if (current_ == pages_[0]) WelcomePage()->AddPaths(paths);
}

void COstrelEmlConverterGuiView::OnAddDominoFiles() {
  if (current_ == pages_[0]) WelcomePage()->AddDominoFiles();
}

int COstrelEmlConverterGuiView::OnAddServerFile(std::u16string_view server,
                                                const std::vector<std::u16string>& databases) {
  if (current_ != pages_[0]) return 0;
  return WelcomePage()->AddServerFiles(server, databases);
}

void COstrelEmlConverterGuiView::OnExport() {
  if (current_ == pages_[0]) {
    pages_[0]->OnNextStep();
  } else if (current_ == pages_[1] && pages_[1]->isVisible()) {
    pages_[1]->OnNextStep();
  }
}

int COstrelEmlConverterGuiView::OnKey(KeyKind kind, int key) {
  // Step numbers start at 1, so step 1 reaches page 0. A step of 0 or one above 3 returns 0
  // without calling any page.
  const int index = frame_.CurrentStepNumber() - 1;
  if (index < 0 || index >= kPageCount) return 0;
  return pages_[static_cast<std::size_t>(index)]->OnKey(kind, key);
}

void COstrelEmlConverterGuiView::OnStopRequest() {
  // current_ stays null until the first OnShowPage; until then a stop request does nothing.
  if (current_) current_->OnStopStep();
}

}  // namespace ostrel::ui
