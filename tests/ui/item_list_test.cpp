// The preview's item list: what a cell shows of its text (whole lines with their blanks, or an
// ellipsis and the whole text as tool tip), the Date column as wide as a date, and sorting by a
// column header (dates as dates, sizes as numbers, the folder's order again on a third click).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

#include "preview_fixture.h"
#include "ui/qt_text.h"
#include "ui/widgets/cell_text.h"
#include "ui/widgets/item_grid.h"
#include "ui/widgets/preview_pane.h"

namespace ostrel::ui::test {
namespace {

// One LayOutCell case. The width is given in widths of "x" so it turns into pixels under whatever
// the application font is. cut is the expected truncation flag.
struct CellCase {
  const char* name;
  QString text;
  int width_in_chars;  // the cell's width, in widths of "x"
  int max_lines;
  QStringList lines;  // expected; an entry ending in "…" only has to start the same way
  bool cut;
};

TEST(CellText, LinesAreWholeOrEndInAnEllipsis) {
  const QFont font = QApplication::font();
  // Pixel width of one "x" in the application font, the unit every case's width is multiplied by.
  const int x = QFontMetrics(font).horizontalAdvance(QLatin1Char('x'));
  const CellCase cases[] = {
      {"fits", QStringLiteral("Bo Yu"), 20, 1, {QStringLiteral("Bo Yu")}, false},
      {"wraps between words",
       QStringLiteral("Prepare budget slides"),
       17,
       3,
       {QStringLiteral("Prepare budget"), QStringLiteral("slides")},
       false},
      {"a date on two lines",
       QStringLiteral("03/08/2009 10:00:00 AM"),
       14,
       3,
       {QStringLiteral("03/08/2009"), QStringLiteral("10:00:00 AM")},
       false},
      {"label lines of a contact, CR LF and the last one empty",
       QStringLiteral("From : Ann Lee\r\nFull Name : Li\r\n"),
       40,
       3,
       {QStringLiteral("From : Ann Lee"), QStringLiteral("Full Name : Li")},
       false},
      {"more lines than the row holds",
       QStringLiteral("From : Ann Lee\r\nFull Name : Fu Na\r\nCompany : Acme"),
       40,
       2,
       {QStringLiteral("From : Ann Lee"), QStringLiteral("Full Name : Fu Na …")},
       true},
      {"one line too long for one",
       QStringLiteral("Quarterly report figures for the board"),
       14,
       1,
       {QStringLiteral("Quarterly report figures for the board…")},
       true},
  };
  // Each case is laid out at width_in_chars times x pixels and at most max_lines lines. The name
  // and the joined lines are streamed into failures so a broken case identifies itself.
  for (const CellCase& c : cases) {
    const CellLines lines = LayOutCell(c.text, font, c.width_in_chars * x, c.max_lines);
    EXPECT_EQ(lines.cut, c.cut) << c.name;
    ASSERT_EQ(lines.lines.size(), c.lines.size()) << c.name << ": " << lines.lines.join(u'|').toStdString();
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
      // An expected line ending in the ellipsis matches loosely. The laid-out line must also end
      // in "…", and with that dropped and blanks trimmed it must start the expected text. For
      // example, "Full Name : Fu…" becomes "Full Name : Fu", which "Full Name : Fu Na " starts
      // with.
      if (c.lines[i].endsWith(QStringLiteral("…"))) {
        EXPECT_TRUE(lines.lines[i].endsWith(QStringLiteral("…")))
            << c.name << ": " << lines.lines[i].toStdString();
        EXPECT_TRUE(c.lines[i].chopped(1).startsWith(lines.lines[i].chopped(1).trimmed()))
            << c.name << ": " << lines.lines[i].toStdString();
      } else {
        EXPECT_EQ(lines.lines[i], c.lines[i]) << c.name;
      }
      // Every line, cut or whole, must fit in the cell's pixel width.
      EXPECT_LE(QFontMetrics(font).horizontalAdvance(lines.lines[i]), c.width_in_chars * x) << c.name;
    }
  }
}

// Dates are month/day/year on a 12-hour clock. Each pair must parse, and the first must get the
// smaller key. The cases cover 12 PM as noon, 12:30 AM as before 01:00 AM, and a date with no time
// as that day's first moment.
TEST(CellText, DatesAndSizesSortByTheirValues) {
  const std::pair<std::u16string_view, std::u16string_view> earlier_later[] = {
      {u"03/02/2009 09:00:00 AM", u"03/10/2009 08:00:00 AM"},  // day 2 before day 10
      {u"12/31/2009 11:59:59 PM", u"01/01/2010 12:00:00 AM"},  // year before month
      {u"03/02/2009 11:00:00 AM", u"03/02/2009 12:30:00 PM"},  // noon is 12 PM
      {u"03/02/2009 12:30:00 AM", u"03/02/2009 01:00:00 AM"},  // 12:30 AM is past midnight
      {u"03/02/2009", u"03/02/2009 00:00:01"},                 // a day alone is its first moment
  };
  for (const auto& [earlier, later] : earlier_later) {
    ASSERT_TRUE(DateSortKey(earlier) && DateSortKey(later)) << QStr(earlier).toStdString();
    EXPECT_LT(*DateSortKey(earlier), *DateSortKey(later)) << QStr(earlier).toStdString();
  }
  // A value holding several dates separated by ";" sorts by its first date alone.
  EXPECT_EQ(DateSortKey(u"03/02/2009 09:00:00 AM;03/09/2009 09:00:00 AM"),
            DateSortKey(u"03/02/2009 09:00:00 AM"));
  // Empty text and label text give no date key.
  EXPECT_FALSE(DateSortKey(u""));
  EXPECT_FALSE(DateSortKey(u"Full Name : Ann Lee"));
  EXPECT_EQ(NumberSortKey(u"959"), 959);
  EXPECT_LT(*NumberSortKey(u"959"), *NumberSortKey(u"1054"));
  // A size with a unit after the digits gets no number key.
  EXPECT_FALSE(NumberSortKey(u"12 KB"));
}

// Opens the "edge" profile. Its rows and sizes are chosen so that sorting as text and sorting as
// values give different orders.
class ItemListTest : public PreviewPageTest {
 protected:
  void SetUp() override { Open("edge"); }
  void ClickHeader(int column) {
    QHeaderView* header = page->ItemList()->horizontalHeader();
    // Middle of the section, in viewport coordinates. The click goes through the header's own
    // mouse handling rather than a direct sort call.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  }
  // Reads display texts through the grid's model, so the result is the row order the sort left
  // there.
  std::vector<std::u16string> Column(int column) const {
    std::vector<std::u16string> texts;
    const ItemListModel* model = page->ItemList()->Model();
    for (int r = 0; r < model->rowCount(); ++r)
      texts.push_back(U16(model->data(model->index(r, column), Qt::DisplayRole).toString()));
    return texts;
  }
};

TEST_F(ItemListTest, ClickingAHeaderSortsByDateSizeOrTextAndAThirdClickRestoresTheFolder) {
  OpenFolder(u"($Inbox)\\");
  // The subject column before any click records the folder's own order for the final check.
  const std::vector<std::u16string> folder_order = Column(1);
  ASSERT_GT(folder_order.size(), 4u);

  ClickHeader(2);
  std::vector<std::int64_t> dates;
  // A date that fails to parse becomes -1, which would sort first ascending and break the
  // descending check.
  for (const std::u16string& date : Column(2)) dates.push_back(DateSortKey(date).value_or(-1));
  EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end())) << "dates ascending as dates";
  ClickHeader(2);
  dates.clear();
  for (const std::u16string& date : Column(2)) dates.push_back(DateSortKey(date).value_or(-1));
  EXPECT_TRUE(std::is_sorted(dates.rbegin(), dates.rend())) << "and descending";

  ClickHeader(3);
  std::vector<std::int64_t> sizes;
  for (const std::u16string& size : Column(3)) sizes.push_back(NumberSortKey(size).value_or(-1));
  EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << "sizes as numbers";
  std::vector<std::u16string> as_text = Column(3);
  // Numeric order differs from text order here. For example, 959 sorts before 1054 as a number but
  // after it as text.
  EXPECT_FALSE(std::is_sorted(as_text.begin(), as_text.end())) << "the edge folder's sizes differ in digits";

  // The preview follows the sorted rows: the clicked row's own item is shown.
  const int first = 0;
  ClickRow(first);
  // The preview must show the subject of model row 0 after sorting, not the item that sat in row 0
  // in folder order.
  EXPECT_EQ(page->Pane()->Subject(), QStr(page->ItemList()->Model()->Row(first).subject));

  // The earlier click on column 3 sorted ascending, so these two clicks finish the cycle:
  // descending, then cleared.
  ClickHeader(3);  // descending
  ClickHeader(3);  // cleared: the folder's order
  EXPECT_EQ(Column(1), folder_order);
}

// Contact rows are tall. Sorting must keep each row at TallRowHeight, which is 50 at the default
// font.
TEST_F(ItemListTest, TallRowsKeepTheirHeightWhenSortedAndTheDateColumnFitsItsDates) {
  OpenFolder(u"My Contacts\\");
  CItemGrid* grid = page->ItemList();
  ClickHeader(1);
  for (int r = 0; r < grid->RowCount(); ++r)
    EXPECT_EQ(grid->rowHeight(r), grid->TallRowHeight()) << "row " << r;
  EXPECT_EQ(grid->TallRowHeight(), 50) << "the design's height at the default font";

  OpenFolder(u"($Inbox)\\");
  const QFontMetrics metrics(grid->font());
  for (const std::u16string& date : Column(2))
    EXPECT_LT(metrics.horizontalAdvance(QStr(date)), grid->columnWidth(2) - 6) << QStr(date).toStdString();
  const ItemListModel* model = grid->Model();
  const QModelIndex subject = model->index(0, 1);
  // A cell's tool tip carries its full display text.
  EXPECT_EQ(model->data(subject, Qt::ToolTipRole), model->data(subject, Qt::DisplayRole))
      << "the whole text is the cell's tool tip";
}

}  // namespace
}  // namespace ostrel::ui::test
