#include "platform/richedit/rich_layout.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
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

// Paragraphs with and without a hanging indent take turns: each keeps its own tab stops (the
// hanging indent's first stop where its other lines start, else the default stops every half
// inch), whichever paragraph came before.
TEST(RichLayout, TabStopsFollowEachParagraphsHangingIndent) {
  const RichDocument doc =
      Rtf("{\\rtf1\\pard\\fi-2880\\li2880 a\\tab HangOne\\par\\pard b\\tab PlainOne\\par"
          "\\pard\\fi-2880\\li2880 c\\tab HangTwo\\par\\pard d\\tab PlainTwo\\par}");
  const std::string pdf = test::MakeTempFolder() + "/tabs.pdf";
  PrintToPdf(doc, pdf);
  const std::string boxes = PdfText(pdf, "-bbox");
  // The left edge of a word in points, from pdftotext's "<word xMin=...>word</word>".
  const auto left = [&boxes](const std::string& word) {
    const std::size_t at = boxes.find(">" + word + "<");
    if (at == std::string::npos) return -1.0;
    const std::size_t x = boxes.rfind("xMin=\"", at);
    return std::stod(boxes.substr(x + 6));
  };
  for (const char* word : {"HangOne", "HangTwo"}) EXPECT_NEAR(left(word), 72 + 144, 1.0) << word << boxes;
  for (const char* word : {"PlainOne", "PlainTwo"}) EXPECT_NEAR(left(word), 72 + 36, 1.0) << word << boxes;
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

// Every "<prefix>NNNN" for NNNN from 1 to count occurs exactly once in text, in order.
::testing::AssertionResult AllOnceInOrder(const std::string& text, const std::string& prefix, int count) {
  std::size_t at = 0;
  for (int i = 1; i <= count; ++i) {
    char word[32];
    std::snprintf(word, sizeof word, "%s%04d", prefix.c_str(), i);
    const std::size_t found = text.find(word, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << word << " missing or out of order";
    if (text.find(word, found + 1) != std::string::npos)
      return ::testing::AssertionFailure() << word << " twice";
    at = found;
  }
  return ::testing::AssertionSuccess();
}

std::string Numbered(const std::string& prefix, int count, const std::string& separator) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    char word[32];
    std::snprintf(word, sizeof word, "%s%04d", prefix.c_str(), i);
    out += word + separator;
  }
  return out;
}

// Two cells in the header's table layout: label column and value column.
std::string HeaderRow(const std::string& label, const std::string& value) {
  return "\\trowd\\trgaph108\\trleft-"
         "108\\clbrdrb\\brdrs\\brdrw5\\cellx1440\\clbrdrb\\brdrs\\brdrw5\\cellx8748"
         "\\pard\\intbl\\b " +
         label + "\\cell\\pard\\intbl\\b0 " + value + "\\cell\\row\n";
}

TEST(RichLayout, RowsTallerThanAPageContinueOnTheNextPage) {
  // A header with 3,000 recipients: the row starts under the one before it and runs on over
  // the following pages; every recipient is printed once.
  const std::string recipients = Numbered("rcpt", 3000, "@example.com; ");
  const RichDocument doc = Rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 " + HeaderRow("Subject:", "Many") +
                               HeaderRow("SendTo:", recipients) + "\\pard After the header.\\par}");
  const std::string pdf = test::MakeTempFolder() + "/recipients.pdf";
  const std::vector<std::size_t> starts = PrintToPdf(doc, pdf);
  EXPECT_GT(starts.size(), 5u);
  const std::string text = PdfText(pdf);
  EXPECT_TRUE(AllOnceInOrder(text, "rcpt", 3000));
  EXPECT_GT(text.find("After the header."), text.find("rcpt3000"));
  const std::string first = PdfText(pdf, "-f 1 -l 1");
  EXPECT_NE(first.find("Subject:"), std::string::npos);
  EXPECT_NE(first.find("rcpt0001"), std::string::npos) << "the long row did not start on the first page";
  EXPECT_EQ(text.find("SendTo:"), text.rfind("SendTo:"));  // the label once, on the row's first page
}

TEST(RichLayout, CellsOfManyParagraphsLoseNoText) {
  struct Case {
    const char* name;
    std::string rtf;
    std::vector<std::pair<std::string, int>> words;  // prefix and count, each printed once in order
  };
  const Case cases[] = {
      {"a cell of 150 paragraphs",
       "\\trowd\\cellx6000\\intbl " + Numbered("Para", 150, "\\par ") + "end\\cell\\row",
       {{"Para", 150}}},
      // Two long cells whose lines have different heights break at different places.
      {"two long cells",
       "\\trowd\\cellx3000\\cellx8000\\intbl\\fs40 " + Numbered("Left", 70, "\\par ") + "\\cell\\fs16 " +
           Numbered("Right", 260, "\\par ") + "\\cell\\row",
       {{"Left", 70}, {"Right", 260}}},
      // A row of exact height is still as tall as its text.
      {"an exact height",
       "\\trowd\\trrh-300\\cellx6000\\intbl " + Numbered("Exact", 3, "\\par ") + "\\cell\\row",
       {{"Exact", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RichDocument doc =
        Rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 Before\\par " + c.rtf + "\\pard After}");
    const std::string pdf = test::MakeTempFolder() + "/cell.pdf";
    PrintToPdf(doc, pdf);
    const std::string text = PdfText(pdf);
    for (const auto& [prefix, count] : c.words) EXPECT_TRUE(AllOnceInOrder(text, prefix, count)) << prefix;
    EXPECT_LT(text.find("Before"), text.find("After"));
  }
}

TEST(RichLayout, TablesWiderThanThePageAreFittedToIt) {
  // Two cells of 6.5 inches together (as the best-quality export writes tables) on a text
  // area of 6 inches: no word may end beyond the right margin, where it would be cut off.
  const RichDocument doc =
      Rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 \\trowd\\trgaph108\\cellx4680\\cellx9360"
          "\\intbl " +
          Numbered("l", 100, " ") + "\\cell " + Numbered("r", 100, " ") + "\\cell\\row\\pard after}");
  const std::string pdf = test::MakeTempFolder() + "/wide.pdf";
  PrintToPdf(doc, pdf);
  const std::string boxes = test::RunCapture("pdftotext -bbox '" + pdf + "' -");
  int words = 0;
  for (std::size_t at = boxes.find("xMax=\""); at != std::string::npos; at = boxes.find("xMax=\"", at + 1)) {
    ++words;
    EXPECT_LE(std::stod(boxes.substr(at + 6)), 72.0 + 6 * 72.0 + 0.5) << boxes.substr(at, 200);
  }
  EXPECT_GT(words, 200);
  EXPECT_TRUE(AllOnceInOrder(PdfText(pdf), "r", 100));
}

TEST(RichLayout, NoncharactersPrintAsReplacementCharacters) {
  // U+FFFF, U+FDD0 and U+10FFFF, which cairo refuses as text, on a PostScript page.
  const RichDocument doc =
      Rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Subject \\u-1?\\u-560?\\u-9217?\\u-8193? end\\par}");
  const std::string dir = test::MakeTempFolder();
  cairo_surface_t* surface = cairo_ps_surface_create((dir + "/nonchar.ps").c_str(), 595.28, 841.89);
  cairo_t* cr = cairo_create(surface);
  RichLayout layout(doc);
  EXPECT_EQ(layout.FormatRange(cr, 72.0, kPage), doc.Length());
  cairo_show_page(cr);
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  test::RunCapture("ps2pdf '" + dir + "/nonchar.ps' '" + dir + "/nonchar.pdf'");
  EXPECT_NE(PdfText(dir + "/nonchar.pdf").find("Subject \uFFFD\uFFFD\uFFFD end"), std::string::npos)
      << PdfText(dir + "/nonchar.pdf");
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

std::string PngHex(int width = 8, int height = 4) {
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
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
                               " {\\pict\\jpegblip\\picwgoal1200\\pichgoal600 " + JpegHex() + "} after}");
  const std::string pdf = test::MakeTempFolder() + "/picture.pdf";
  PrintToPdf(doc, pdf);
  const std::string images = test::RunCapture("pdfimages -list '" + pdf + "'");
  EXPECT_NE(images.find("     8     4"), std::string::npos) << images;  // the 8 x 4 PNG
  EXPECT_NE(images.find("    40    20  rgb     3   8  jpeg"), std::string::npos) << images;
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("before"), std::string::npos);
  EXPECT_NE(text.find("after"), std::string::npos);
}

TEST(RichLayout, APictureNotShownIsAFramedBoxNamingIt) {
  const RichDocument doc =
      Rtf("{\\rtf1 before {\\pict\\picw160\\pich40\\picwgoal2400\\pichgoal600{\\*\\picprop{\\sp{\\sn "
          "wzDescription}"
          "{\\sv Notes bitmap}}}} after}");
  const std::string pdf = test::MakeTempFolder() + "/placeholder.pdf";
  PrintToPdf(doc, pdf);
  EXPECT_NE(PdfText(pdf).find("Notes bitmap"), std::string::npos) << PdfText(pdf);
  EXPECT_EQ(test::RunCapture("pdfimages -list '" + pdf + "' | tail -n +3"), "");
}

TEST(RichLayout, PicturesAreKeptAtTheSizeTheyArePrinted) {
  // A 3000 x 1500 PNG printed one inch wide comes out at 300 pixels per inch; a picture printed
  // larger than its pixels is never enlarged; a JPEG goes in as it is.
  const RichDocument doc = Rtf("{\\rtf1 {\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + PngHex(3000, 1500) +
                               "} {\\pict\\pngblip\\picwgoal4320\\pichgoal2160 " + PngHex(16, 8) +
                               "} {\\pict\\jpegblip\\picwgoal720\\pichgoal360 " + JpegHex() + "}}");
  const std::string pdf = test::MakeTempFolder() + "/sizes.pdf";
  PrintToPdf(doc, pdf);
  const std::string images = test::RunCapture("pdfimages -list '" + pdf + "'");
  EXPECT_NE(images.find("   300   150  rgb"), std::string::npos) << images;
  EXPECT_NE(images.find("    16     8  rgb"), std::string::npos) << images;
  EXPECT_NE(images.find("    40    20  rgb     3   8  jpeg"), std::string::npos) << images;
}

}  // namespace
}  // namespace ostrel
