#include "platform/richedit/rich_layout.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/text.h"
#include "platform/richedit/rtf_reader.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

// A4 counted in whole inches, one inch of margin on every side, as the print helper does.
constexpr int kPageW = 8 * 1440, kPageH = 11 * 1440;
const FormatRangeRequest kPage{{1440, 1440, kPageW - 1440, kPageH - 1440}, {0, 0, kPageW, kPageH}};

// Prints the whole document page by page into a PDF; returns the start of every page.
std::vector<std::size_t> PrintToPdf(const RichDocument& doc, const std::string& path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595.28, 841.89);
  cairo_t* cr = cairo_create(surface);
  RichLayout layout(doc);
  std::vector<std::size_t> starts;
  FormatRangeRequest request = kPage;
  const std::size_t length = doc.Length();
  while (true) {
    starts.push_back(request.start);
    const std::size_t next = layout.FormatRange(cr, 72.0, request);
    cairo_show_page(cr);
    EXPECT_GT(next, request.start) << "a page that does not advance";
    if (next >= length || next <= request.start) break;
    request.start = next;
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  return starts;
}

RichDocument Rtf(const std::string& rtf) { return *ReadRtf(rtf); }

std::string PdfText(const std::string& pdf, const std::string& options = "") {
  return test::RunCapture("pdftotext " + options + " '" + pdf + "' -");
}

int PdfPages(const std::string& pdf) {
  const std::string info = test::RunCapture("pdfinfo '" + pdf + "'");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

TEST(RichLayout, LongDocumentSplitsIntoPagesWithEveryLineOnceAndInOrder) {
  // Numbered lines, some long enough to wrap, with a table in the middle.
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 ";
  for (int i = 0; i < 400; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "Line%04d ", i);
    rtf += line;
    if (i % 7 == 0) {
      for (int w = 0; w < 40; ++w) rtf += "wrapping ";
    }
    rtf += "\\par\n";
    if (i == 200) {
      rtf += "\\trowd\\cellx3000\\cellx6000\\intbl CellA\\cell CellB\\cell\\row\\pard ";
    }
  }
  rtf += "}";
  const RichDocument doc = Rtf(rtf);
  const std::string pdf = test::MakeTempFolder() + "/long.pdf";
  const std::vector<std::size_t> starts = PrintToPdf(doc, pdf);
  ASSERT_GT(starts.size(), 5u);
  EXPECT_EQ(PdfPages(pdf), static_cast<int>(starts.size()));

  const std::string text = PdfText(pdf);
  std::size_t at = 0;
  for (int i = 0; i < 400; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "Line%04d", i);
    const std::size_t found = text.find(line);
    ASSERT_NE(found, std::string::npos) << line;
    EXPECT_GE(found, at) << line << " out of order";
    EXPECT_EQ(text.find(line, found + 1), std::string::npos) << line << " printed twice";
    at = found;
    if (i == 200) {
      EXPECT_NE(text.find("CellA", found), std::string::npos);
    }
  }
  // Measuring without drawing breaks the pages at the same places.
  RichLayout measure(doc);
  FormatRangeRequest request = kPage;
  for (std::size_t p = 1; p < starts.size(); ++p) {
    request.start = starts[p - 1];
    request.render = false;
    EXPECT_EQ(measure.FormatRange(nullptr, 72.0, request), starts[p]);
  }
}

TEST(RichLayout, TextBeyondLatin1ComesBackFromThePdf) {
  const RichDocument doc = Rtf(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Greek \\u922?\\u945?\\u955?\\u951?\\u956?\\u941?\\u961?\\u945? "
      "\\par Cyrillic \\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? "
      "\\par Japanese \\u26085?\\u26412?\\u35486? \\par Latin caf\\'e9}");
  const std::string pdf = test::MakeTempFolder() + "/scripts.pdf";
  PrintToPdf(doc, pdf);
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Greek \u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"), std::string::npos) << text;
  EXPECT_NE(text.find("Cyrillic \u041f\u0440\u0438\u0432\u0435\u0442"), std::string::npos) << text;
  EXPECT_NE(text.find("Japanese \u65e5\u672c\u8a9e"), std::string::npos) << text;
  EXPECT_NE(text.find("Latin caf\u00e9"), std::string::npos) << text;
}

TEST(RichLayout, HeaderTableShowsLabelAndValueOnOneLine) {
  RichDocument doc = Rtf("{\\rtf1 Body text follows.}");
  doc.Insert(0, Rtf(test::ReadFile(OSTREL_SOURCE_DIR "/tests/platform/richedit/data/header2.rtf")));
  const std::string pdf = test::MakeTempFolder() + "/header.pdf";
  EXPECT_EQ(PrintToPdf(doc, pdf).size(), 1u);
  const std::string text = PdfText(pdf, "-layout");
  EXPECT_NE(text.find("Subject:"), std::string::npos) << text;
  // The two cells sit on one line, the value in the second column.
  const std::size_t line = text.find("Subject:");
  const std::size_t value = text.find("Quarterly figures");
  ASSERT_NE(value, std::string::npos);
  EXPECT_EQ(text.find('\n', line), text.find('\n', value));
  EXPECT_LT(text.find("From:"), text.find("Body text follows."));
}

TEST(RichLayout, EveryPageAdvancesEvenWhenALineIsTallerThanThePage) {
  std::string rtf = "{\\rtf1 small\\par\\fs3276 W\\par\\fs20 ";
  rtf += "\\trowd\\trrh30000\\cellx2000\\intbl tall row\\cell\\row\\pard after}";
  const RichDocument doc = Rtf(rtf);
  const std::string pdf = test::MakeTempFolder() + "/tall.pdf";
  const std::vector<std::size_t> starts = PrintToPdf(doc, pdf);
  EXPECT_EQ(starts.size(), 4u);  // small | W | the row | after
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("tall row"), std::string::npos);
  EXPECT_NE(text.find("after"), std::string::npos);
}

TEST(RichLayout, RangeLimitsAndEdits) {
  RichDocument doc = Rtf("{\\rtf1 first\\par second\\par third}");
  RichLayout layout(doc);
  FormatRangeRequest request = kPage;
  request.render = false;
  EXPECT_EQ(layout.FormatRange(nullptr, 72, request), doc.Length());
  request.end = 6;  // only the first paragraph
  EXPECT_EQ(layout.FormatRange(nullptr, 72, request), 6u);
  request.end = std::string::npos;
  request.start = doc.Length();
  EXPECT_EQ(layout.FormatRange(nullptr, 72, request), doc.Length());
  // A page one line high; an edit of the document is picked up.
  request = kPage;
  request.render = false;
  request.rc.bottom = request.rc.top + 300;
  EXPECT_EQ(layout.FormatRange(nullptr, 72, request), 6u);
  doc.InsertText(0, u"new\r\n");
  EXPECT_EQ(layout.FormatRange(nullptr, 72, request), 4u);
}

// A small PNG made by cairo, as RTF hex.
std::string Hex(const std::string& bytes) {
  std::string hex;
  for (unsigned char c : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  return hex;
}

std::string PngHex() {
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 4);
  cairo_t* cr = cairo_create(img);
  cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(
      img,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(img);
  return Hex(png);
}

// A 40 x 20 JPEG made by Ghostscript.
std::string JpegHex() {
  const std::string path = test::MakeTempFolder() + "/red.jpg";
  test::RunCapture("gs -q -dNOPAUSE -dBATCH -sDEVICE=jpeg -g40x20 -sOutputFile='" + path +
                   "' -c '1 0 0 setrgbcolor clippath fill showpage'");
  return Hex(test::ReadFile(path));
}

TEST(RichLayout, PngPicturesAreDrawnAndOthersKeepTheirPlace) {
  const RichDocument doc = Rtf("{\\rtf1 before {\\pict\\pngblip\\picw8\\pich4\\picwgoal1440\\pichgoal720 " +
                               PngHex() + "} middle {\\pict\\pngblip\\picwgoal720\\pichgoal720 0badda7a}" +
                               " {\\pict\\jpegblip\\picwgoal1200\\pichgoal600 " + JpegHex() +
                               "} after}");
  const std::string pdf = test::MakeTempFolder() + "/picture.pdf";
  PrintToPdf(doc, pdf);
  const std::string images = test::RunCapture("pdfimages -list '" + pdf + "'");
  EXPECT_NE(images.find("     8     4"), std::string::npos) << images;  // the 8 x 4 PNG
  EXPECT_NE(images.find("    40    20  rgb     3   8  jpeg"), std::string::npos) << images;
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("before"), std::string::npos);
  EXPECT_NE(text.find("after"), std::string::npos);
}

}  // namespace
}  // namespace ostrel
