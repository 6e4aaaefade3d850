/*
 * Tests page geometry and paper names. PageGeometryOf turns a paper size in points into a page in
 * twips, rounded down to whole inches, with a one-inch text margin on every side. PaperOf maps
 * paper names to sizes regardless of case. The papers are checked against the printer description
 * file used by the print chain.
 */
#include "pdf/compose/page_setup.h"

#include <gtest/gtest.h>

#include "platform/spooler/ppd.h"

namespace ostrel {
namespace {

TEST(PageGeometry, WholeInchesOfThePrinterPageWithOneInchMargins) {
  struct Case {
    double width_pt, height_pt;
    int width, height;  // twips
  } cases[] = {
      {595, 842, 8 * 1440, 11 * 1440},    // A4: 8.26 x 11.69 inches
      {612, 792, 8 * 1440, 11 * 1440},    // letter: 8.5 x 11 inches
      {1440, 720, 20 * 1440, 10 * 1440},  // whole inches stay whole
  };
  // For A4, 595 x 842 points are 8.26 x 11.69 inches, taken as 8 x 11. That gives page.right
  // 8*1440 = 11520 twips and text.right 11520-1440 = 10080.
  for (const Case& c : cases) {
    const PageGeometry g = PageGeometryOf(c.width_pt, c.height_pt, kPrinterDpi);
    EXPECT_EQ(g.page.right, c.width);
    EXPECT_EQ(g.page.bottom, c.height);
    EXPECT_EQ(g.text.left, 1440);
    EXPECT_EQ(g.text.top, 1440);
    EXPECT_EQ(g.text.right, c.width - 1440);
    EXPECT_EQ(g.text.bottom, c.height - 1440);
  }
}

TEST(Paper, NamesOfThePdfSettings) {
  // Lookups ignore case; empty and unknown names give no paper, and the default paper is A4.
  ASSERT_TRUE(PaperOf(u"A4"));
  EXPECT_EQ(PaperOf(u"a4")->width_pt, 595);
  ASSERT_TRUE(PaperOf(u"letter"));
  EXPECT_EQ(PaperOf(u"Letter")->height_pt, 792);
  EXPECT_FALSE(PaperOf(u""));
  EXPECT_FALSE(PaperOf(u"legal"));
  EXPECT_EQ(DefaultPaper().width_pt, PaperOf(u"A4")->width_pt);
}

TEST(Paper, AgreesWithThePrinterDescription) {
  // The direct engine lays out on the same paper the print chain's printer offers.
  spooler::PpdInfo ppd;
  ASSERT_TRUE(spooler::ReadPpd(OSTREL_SOURCE_DIR "/data/driver/oem.ppd", ppd));
  EXPECT_EQ(ppd.default_page_size, "A4");
  EXPECT_EQ(ppd.default_resolution, kPrinterDpi);
  // The description file writes Letter with a capital and PaperOf takes "letter"; both width and
  // height must match exactly.
  for (const auto& [ppd_name, name] : {std::pair{"A4", u"A4"}, std::pair{"Letter", u"letter"}}) {
    ASSERT_TRUE(ppd.papers.count(ppd_name)) << ppd_name;
    EXPECT_EQ(ppd.papers[ppd_name].width_pt, PaperOf(name)->width_pt) << ppd_name;
    EXPECT_EQ(ppd.papers[ppd_name].height_pt, PaperOf(name)->height_pt) << ppd_name;
  }
}

}  // namespace
}  // namespace ostrel
