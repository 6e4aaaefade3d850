/*
 * Carries each RunView call of the run's worker to the saving page on the GUI thread. Each call
 * first waits at the pause gate and is then handed to the forwarder. Calls that return nothing are
 * posted through Forward. The path-too-long prompt and the completion dialog use Ask, so the
 * worker waits for the page's answer. Texts are turned into owned strings before the hand-over,
 * and the three ForwardedBar objects stand for the page's bars, chosen by RunBar value.
 */
#include "ui/pages/page_run_view.h"

#include "ui/gui_forwarder.h"
#include "ui/pause_gate.h"
#include "ui/qt_text.h"
#include "ui/pages/save_view.h"
#include "ui/widgets/text_progress_bar.h"

namespace ostrel::ui {

PageRunView::PageRunView(C3MeskSaveNsfToPst& page, GuiForwarder& forwarder, PauseGate& gate)
    : page_(page),
      forwarder_(forwarder),
      gate_(gate),
      bars_{{{*this, RunBar::Folder}, {*this, RunBar::Item}, {*this, RunBar::Body}}} {}

void PageRunView::Forward(std::function<void(C3MeskSaveNsfToPst&)> call) {
  gate_.Pass();
  C3MeskSaveNsfToPst* page = &page_;
  forwarder_.Post([page, call = std::move(call)] { call(*page); });
}

// The enum's value is the index: Folder 0, Item 1, Body 2.
ProgressTarget& PageRunView::Bar(RunBar bar) { return bars_[static_cast<std::size_t>(bar)]; }

void PageRunView::ForwardedBar::SetPos(int pos) {
  // The bar is copied out so the posted lambda does not reach back through this ForwardedBar from
  // the GUI thread.
  const RunBar bar = bar_;
  view_.Forward([bar, pos](C3MeskSaveNsfToPst& page) { page.BarOf(bar)->SetPos(pos); });
}

void PageRunView::ForwardedBar::SetText(std::u16string_view text) {
  const RunBar bar = bar_;
  // The view is turned into a QString here, on the worker, because the text it points at may be
  // gone by the time the posted call runs.
  view_.Forward([bar, text = QStr(text)](C3MeskSaveNsfToPst& page) { page.BarOf(bar)->SetText(text); });
}

// The run sees its bars as visible until the forwarder is closed, and after that as gone.
bool PageRunView::ForwardedBar::IsVisible() const { return !view_.forwarder_.Closed(); }

void PageRunView::ShowBar(RunBar bar, bool shown) {
  Forward([bar, shown](C3MeskSaveNsfToPst& page) { page.BarOf(bar)->setVisible(shown); });
}

void PageRunView::SetCaption(std::u16string_view text) {
  Forward([text = QStr(text)](C3MeskSaveNsfToPst& page) { page.SetCaptionText(text); });
}

void PageRunView::ShowCaption(bool shown) {
  Forward([shown](C3MeskSaveNsfToPst& page) { page.ShowCaptionLine(shown); });
}

void PageRunView::ShowStatusList(bool shown) {
  Forward([shown](C3MeskSaveNsfToPst& page) { page.ShowStatusList(shown); });
}

void PageRunView::ClearStatusRows() {
  Forward([](C3MeskSaveNsfToPst& page) { page.ClearStatusRows(); });
}

void PageRunView::AddStatusRow(std::u16string_view file, std::u16string_view status,
                               std::u16string_view server) {
  Forward([file = QStr(file), status = QStr(status), server = QStr(server)](C3MeskSaveNsfToPst& page) {
    page.AddStatusRow(file, status, server);
  });
}

void PageRunView::SetStatus(int row, std::u16string_view status) {
  Forward([row, status = QStr(status)](C3MeskSaveNsfToPst& page) { page.SetStatus(row, status); });
}

void PageRunView::ShowRunButtons(bool running) {
  Forward([running](C3MeskSaveNsfToPst& page) { page.ShowRunButtons(running); });
}

void PageRunView::Repaint() {
  Forward([](C3MeskSaveNsfToPst& page) { page.update(); });
}

void PageRunView::SetStepNumber(int step) {
  Forward([step](C3MeskSaveNsfToPst& page) { page.SetStepNumber(step); });
}

std::optional<NewDestination> PageRunView::AskPathTooLong(std::u16string_view folder_name) {
  gate_.Pass();
  C3MeskSaveNsfToPst* page = &page_;
  // The folder name is copied into an owned string for the wait. The nullopt given to Ask as its
  // other result is the value RunView reads as skipping the folder.
  return forwarder_.Ask<std::optional<NewDestination>>(
      [page, name = std::u16string(folder_name)] { return page->AskPathTooLong(name); }, std::nullopt);
}

void PageRunView::ShowCompletion(std::u16string_view title, std::u16string_view folder,
                                 const CompletionFacts& facts) {
  gate_.Pass();
  C3MeskSaveNsfToPst* page = &page_;
  // Ask is used with a throwaway int result only so the worker waits until the modal dialog is
  // closed. The facts are copied into the lambda.
  forwarder_.Ask<int>(
      [page, title = QStr(title), folder = std::u16string(folder), facts] {
        page->ShowCompletion(title, folder, facts);
        return 0;
      },
      0);
}

}  // namespace ostrel::ui
