// The wizard at the fonts and scales of real desktops: at 8, 11 and 14 points (and, in the
// run with QT_SCALE_FACTOR=2, at twice the scale) every page shows each of its texts whole and
// no text is drawn over another; the step panel's rows grow with their texts. Under a dark
// palette every text of the pages and the small windows reads on what is drawn beneath it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>

#include "preview_fixture.h"
#include "ui/app_palette.h"
#include "ui/dialogs/completion_dialog.h"
#include "ui/dialogs/saving_progress_window.h"
#include "ui/dialogs/wait_window.h"
#include "ui/pages/save_view.h"
#include "ui/pages/welcome_view.h"
#include "ui/widgets/folder_tree.h"
#include "ui/widgets/item_grid.h"
#include "ui/widgets/preview_pane.h"
#include "ui/widgets/step_panel.h"
#include "ui/widgets/text_progress_bar.h"
#include "ui/wizard_host.h"
#include "window_checks.h"

namespace ostrel::ui::test {
namespace {

// Page 1 with the inbox listed and an e-mail previewed; then page 0 with local and server rows;
// then page 2 as a run shows it, with its status rows, caption line and bars.
class FilledPages : public PreviewPageTest {
 protected:
  void ShowPage1() {
    OpenFolder(u"($Inbox)\\");
    ClickRow(RowOf(u"Budget 2009 first draft"));
  }
  void ShowPage0() {
    frame->ShowNextPage(-1);
    C1MeskWelcomeView* sources = frame->Host()->WelcomePage();
    wizard.dialogs.file_choices.push_back(
        {u"/home/ann/Mail/jdoe.nsf", u"/srv/share/Team Mailboxes/projects.nsf"});
    sources->AddFiles();
    sources->AddServerFiles(u"Hub/Acme", {u"mail/asmith.nsf"});
  }
  void ShowPage2() {
    frame->Host()->OnShowPage(2);  // saving mode cancelled: Exit, Back and Next shown
    C3MeskSaveNsfToPst* save = frame->Host()->SavePage();
    save->ShowStatusList(true);
    save->AddStatusRow(QStringLiteral("/home/ann/Mail/jdoe.nsf"), QStringLiteral("Completed"), QString());
    save->SetCaptionText(QStringLiteral("Saving Folder Projects\\2009 ..."));
    save->ShowCaptionLine(true);
    for (RunBar bar : {RunBar::Folder, RunBar::Item, RunBar::Body}) {
      save->BarOf(bar)->SetText(QStringLiteral("Saving Item 3 of 12 ..."));
      save->BarOf(bar)->show();
    }
  }
  // Lets the layouts settle: a layout request travels up one level per round of events.
  void Settle() {
    for (int round = 0; round < 10; ++round) QApplication::processEvents();
  }
};

class FontSizeTest : public FilledPages, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    font_ = QApplication::font();
    QFont sized = font_;
    sized.setPointSize(GetParam());
    QApplication::setFont(sized);
    Open("edge");
  }
  void TearDown() override { QApplication::setFont(font_); }

  void ExpectWholeTexts(const char* where) {
    frame->resize(1200, 800);
    Settle();
    EXPECT_EQ(CutTexts(*frame).join(u'|').toStdString(), "") << where << " at " << GetParam() << " pt";
    EXPECT_EQ(OverlappingTexts(*frame).join(u'|').toStdString(), "")
        << where << " at " << GetParam() << " pt";
  }

 private:
  QFont font_;
};

TEST_P(FontSizeTest, EveryPageShowsItsTextsWholeAndApart) {
  ShowPage1();
  ExpectWholeTexts("page 1");
  const QLabel* date = page->Pane()->DateLabel();
  EXPECT_EQ(date->text(), QStringLiteral("03/02/2009 09:00:00 AM"));
  EXPECT_LE(date->mapTo(page->Pane(), QPoint(date->width(), 0)).x(), page->Pane()->width())
      << "the preview's date ends inside the pane";

  ShowPage0();
  ExpectWholeTexts("page 0");
  ShowPage2();
  ExpectWholeTexts("page 2");

  const CStepPanel* steps = frame->Host()->Page(2)->StepPanel();
  for (int k = 0; k + 1 < steps->StepCount(); ++k) {
    const QRect description(steps->Description(k)->mapTo(steps, QPoint(0, 0)), steps->Description(k)->size());
    EXPECT_GT(steps->Caption(k + 1)->mapTo(steps, QPoint(0, 0)).y(), description.bottom())
        << "step " << k + 2 << " starts below the description of step " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Points, FontSizeTest, ::testing::Values(8, 11, 14));

TEST(WizardLayout, TheDesignsPlacesHoldAtTheDefaultFont) {
  WizardHarness wizard;
  CMainFrame* frame = wizard.Start();
  ASSERT_NE(frame, nullptr);
  frame->resize(1000, 700);
  frame->Host()->OnShowPage(0);
  QApplication::processEvents();
  const CMeskCommonBaseView* page = frame->Host()->Page(0);
  const CStepPanel* steps = page->StepPanel();
  EXPECT_EQ(steps->width(), 200);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(steps->Caption(k)->mapTo(steps, QPoint(0, 0)), QPoint(50, 20 + 85 * k)) << "step " << k + 1;
    EXPECT_EQ(steps->Description(k)->mapTo(steps, QPoint(0, 0)).x(), 50);
  }
  const QTableWidget* list = frame->Host()->WelcomePage()->FileList();
  EXPECT_EQ(list->geometry(), QRect(220, 100, page->width() - 240, page->height() - 190));
}

class DarkPaletteTest : public FilledPages {
 protected:
  void SetUp() override {
    palette_ = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    Open("edge");
    frame->resize(1200, 800);
  }
  void TearDown() override { QApplication::setPalette(palette_); }

  // Every visible label of the window, and the given rectangles of it, read on their background.
  void ExpectReadable(QWidget& window, const char* where, std::vector<std::pair<QString, QRect>> areas = {}) {
    Settle();
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QLabel* label : window.findChildren<QLabel*>())
      if (label->isVisibleTo(&window) && !label->text().isEmpty())
        areas.emplace_back(label->text(), QRect(label->mapTo(&window, QPoint(0, 0)), label->size()));
    const qreal scale = image.devicePixelRatio();  // the image is in device pixels
    for (const auto& [text, rect] : areas) {
      const QRect pixels((QPointF(rect.topLeft()) * scale).toPoint(), (QSizeF(rect.size()) * scale).toSize());
      EXPECT_GE(TextContrast(image, pixels), 3.0) << where << ": \"" << text.toStdString() << "\"";
    }
  }
  // A cell's rectangle in the window.
  QRect CellRect(QAbstractItemView* view, const QModelIndex& index) const {
    const QRect cell = view->visualRect(index);
    return QRect(view->viewport()->mapTo(frame, cell.topLeft()), cell.size());
  }

 private:
  QPalette palette_;
};

TEST_F(DarkPaletteTest, EveryTextOfThePagesAndSmallWindowsReads) {
  ShowPage1();
  OpenFolder(u"My Contacts\\");
  ClickRow(0);
  CItemGrid* grid = page->ItemList();
  std::vector<std::pair<QString, QRect>> areas;
  for (int column = 0; column < 5; ++column) {
    const QModelIndex cell = grid->Model()->index(1, column);
    areas.emplace_back(QStringLiteral("cell of column %1").arg(column), CellRect(grid, cell));
    QHeaderView* header = grid->horizontalHeader();
    areas.emplace_back(QStringLiteral("header %1").arg(column),
                       QRect(header->mapTo(frame, QPoint(header->sectionViewportPosition(column), 0)),
                             QSize(header->sectionSize(column), header->height())));
  }
  QWidget* body = page->Pane()->Body()->viewport();
  areas.emplace_back(QStringLiteral("preview body"),
                     QRect(body->mapTo(frame, QPoint(0, 0)), QSize(body->width(), 60)));
  QTreeWidgetItem* inbox = Node(u"($Inbox)\\");
  areas.emplace_back(QStringLiteral("tree"), CellRect(page->Tree(), page->Tree()->indexFromItem(inbox)));
  ExpectReadable(*frame, "page 1", areas);

  ShowPage0();
  ExpectReadable(*frame, "page 0");
  ShowPage2();
  ExpectReadable(*frame, "page 2");

  CCompletionDlg completion(QStringLiteral("Saving Complete"), QStringLiteral("/home/ann/PDF/ConvertedItems"),
                            wizard.dialogs, frame);
  completion.show();
  ExpectReadable(completion, "completion");
  CWaitDlg* wait = frame->WaitWindow();
  wait->ShowScanProgress(QStringLiteral("Scanning"));
  wait->SetLineText(QStringLiteral("Getting folder 3 of 12"));
  ExpectReadable(*wait, "wait window", {{QStringLiteral("bar"), wait->Bar()->geometry()}});
  wait->HideScanProgress();
}

}  // namespace
}  // namespace ostrel::ui::test
