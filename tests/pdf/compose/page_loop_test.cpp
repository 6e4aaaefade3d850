/*
 * Tests PrintPages, which lays a RichDocument out over the pages of a PageSurface and returns the
 * page count, or 0 with an error text when a page cannot start. RecordedPages is the page target:
 * each StartPage draws onto a new cairo recording surface at 72 units per inch. After printing,
 * each page's ink extents can be checked in points against the one-inch text area.
 */
#include "pdf/compose/page_loop.h"

#include <gtest/gtest.h>

#include "platform/richedit/rtf_reader.h"

namespace ostrel {
namespace {

// Pages drawn onto recording surfaces; fails to start page fail_at (counted from 1).
class RecordedPages : public PageSurface {
 public:
  explicit RecordedPages(int fail_at = 0) : fail_at_(fail_at) {}
  ~RecordedPages() override {
    for (cairo_surface_t* s : pages_) cairo_surface_destroy(s);
    if (cr_) cairo_destroy(cr_);
  }
  cairo_t* StartPage() override {
    // With fail_at_ = 2 the first page starts and the second returns null; 0 never matches, since
    // size plus 1 is at least 1.
    if (static_cast<int>(pages_.size()) + 1 == fail_at_) return nullptr;
    pages_.push_back(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    // Only the latest context is held in cr_; EndPage destroys it, and the destructor destroys one
    // left open by a page that never ended.
    cr_ = cairo_create(pages_.back());
    return cr_;
  }
  double UnitsPerInch() const override { return 72.0; }
  bool EndPage() override {
    cairo_destroy(cr_);
    cr_ = nullptr;
    return true;
  }
  std::string LastError() const override { return "out of paper"; }

  // The drawn area of page i in points.
  void InkOf(std::size_t i, double& x, double& y, double& w, double& h) const {
    // Extents are in points because UnitsPerInch is 72, which makes the margin checks below
    // multiples of 72.
    cairo_recording_surface_ink_extents(pages_[i], &x, &y, &w, &h);
  }
  std::size_t Count() const { return pages_.size(); }

 private:
  int fail_at_;
  std::vector<cairo_surface_t*> pages_;
  cairo_t* cr_ = nullptr;
};

RichDocument LongDocument() {
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
  // 150 paragraphs of 12 point Arial (\fs24 is in half points), enough to need several pages.
  for (int i = 0; i < 150; ++i) rtf += "Paragraph " + std::to_string(i) + "\\par\n";
  return *ReadRtf(rtf + "}");
}

TEST(PrintPages, EveryPageIsFilledInsideTheTextArea) {
  const RichDocument doc = LongDocument();
  RecordedPages pages;
  std::string error;
  const int count = PrintPages(doc, PageGeometryOf(595, 842, kPrinterDpi), pages, &error);
  // 150 lines of 12 point text, about 48 lines on 9 inches of text height.
  EXPECT_GE(count, 3) << error;
  EXPECT_LE(count, 4);
  ASSERT_EQ(pages.Count(), static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < pages.Count(); ++i) {
    double x, y, w, h;
    pages.InkOf(i, x, y, w, h);
    EXPECT_GT(w * h, 0) << "page " << i + 1 << " is empty";
    // On A4, taken as 8 x 11 whole inches with one-inch margins, ink must lie from 72 down to
    // 11*72-72 = 720 points, with 1 point of slack.
    EXPECT_GE(x, 72 - 1) << "page " << i + 1;
    EXPECT_GE(y, 72 - 1) << "page " << i + 1;
    EXPECT_LE(y + h, 11 * 72 - 72 + 1) << "page " << i + 1;
  }
}

TEST(PrintPages, AnEmptyDocumentIsOnePage) {
  RecordedPages pages;
  // Even a document with no content starts and counts one page.
  EXPECT_EQ(PrintPages(RichDocument(), PageGeometryOf(612, 792, kPrinterDpi), pages, nullptr), 1);
}

TEST(PrintPages, APageThatCannotStartEndsTheLoopWithTheReason) {
  RecordedPages pages(2);
  std::string error;
  // Page 2 fails to start, so the result is 0 and the error joins "cannot start a page: " with the
  // surface's LastError. The first page stays recorded.
  EXPECT_EQ(PrintPages(LongDocument(), PageGeometryOf(595, 842, kPrinterDpi), pages, &error), 0);
  EXPECT_EQ(error, "cannot start a page: out of paper");
  EXPECT_EQ(pages.Count(), 1u);
}

}  // namespace
}  // namespace ostrel
