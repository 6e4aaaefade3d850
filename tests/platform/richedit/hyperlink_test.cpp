// Hyperlink fields: the reader gives their result text the link's target, the layout marks the
// text's place on a PDF page as a link.
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/os/text.h"
#include "platform/richedit/field_instruction.h"
#include "platform/richedit/rich_layout.h"
#include "platform/richedit/rtf_reader.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

// The keyword is matched without case and switches such as \o and \t are skipped with their
// arguments; doubled backslashes in a quoted target become single ones. A \l bookmark, another
// field type, a missing or empty target and one longer than kMaxLinkLength each give an empty
// target.
TEST(HyperlinkTarget, OfFieldInstructions) {
  struct Case {
    std::u16string instruction;
    std::u16string target;
  } cases[] = {
      {u"HYPERLINK \"https://example.org/a b\"", u"https://example.org/a b"},
      {u" hyperlink https://example.org ", u"https://example.org"},
      {u"HYPERLINK \\o \"tip\" \"mailto:ann@example.org\"", u"mailto:ann@example.org"},
      {u"HYPERLINK \"https://x.org\" \\t \"_blank\"", u"https://x.org"},
      {u"HYPERLINK \"C:\\\\docs\\\\a.txt\"", u"C:\\docs\\a.txt"},
      {u"HYPERLINK \\l \"section2\"", u""},  // a place in the document itself
      {u"PAGE \\* MERGEFORMAT", u""},
      {u"HYPERLINK", u""},
      {u"HYPERLINK \"\"", u""},
      {u"HYPERLINK \"" + std::u16string(kMaxLinkLength + 1, u'a') + u"\"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(HyperlinkTarget(c.instruction), c.target) << N(c.instruction);
}

TEST(RtfHyperlinks, TheFieldResultCarriesTheTarget) {
  // As the Notes client's export filter writes links.
  const auto doc = ReadRtf(
      R"({\rtf1 See {\field{\*\fldinst{HYPERLINK "https://example.org/\u955?"}}{\fldrslt{\b our site}}} today.\par )"
      R"({\field{\*\fldinst{HYPERLINK \\l "top"}}{\fldrslt back}}\par})");
  // The field splits the first paragraph into three runs: the text before, the field's result
  // carrying the link, and the text after.
  ASSERT_TRUE(doc);
  const auto& runs = doc->Blocks()[0].paragraph.runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].format.link, u"");
  EXPECT_EQ(runs[1].text, u"our site");
  EXPECT_EQ(runs[1].format.link, u"https://example.org/\u03bb");
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_EQ(runs[2].text, u" today.");
  EXPECT_EQ(runs[2].format.link, u"");
  // A \l link to a place in the document puts no link on its result.
  EXPECT_EQ(doc->Blocks()[1].paragraph.runs[0].format.link, u"");
  // Each paragraph ends in \r, and the \par after "back" leaves an empty last paragraph, which
  // ends in \r too.
  EXPECT_EQ(doc->GetText(), u"See our site today.\rback\r\r");
}

TEST(RtfHyperlinks, TextInsertedAtALinkIsNoPartOfIt) {
  auto doc = ReadRtf(R"({\rtf1 {\field{\*\fldinst HYPERLINK "https://x.org"}{\fldrslt link}} after})");
  ASSERT_TRUE(doc);
  doc->InsertText(0, u"Header\r\n");
  // The inserted paragraph takes no link; the link stays on its own run, now in the second block.
  EXPECT_EQ(doc->Blocks()[0].paragraph.runs[0].format.link, u"");
  EXPECT_EQ(doc->Blocks()[1].paragraph.runs[0].format.link, u"https://x.org");
}

// The box of the first word in the PDF's text: left, right, top and bottom from the page's
// bottom left corner (pdftotext -bbox measures from the top).
struct WordBox {
  double x0 = 0, x1 = 0, top = 0, bottom = 0;
};
// Finds the first word element whose text is exactly word, reads its attributes from that element
// onward, and turns the y values into bottom-up points; a word not found gives an all-zero box.
WordBox BoxOf(const std::string& pdf, const std::string& word, double page_height) {
  const std::string bbox = test::RunCapture("pdftotext -bbox '" + pdf + "' -");
  const std::size_t at = bbox.find(">" + word + "<");
  if (at == std::string::npos) return {};
  // Searching back for "<word" finds the start of the element holding the match, so each attribute
  // is searched for from there.
  const std::size_t line = bbox.rfind("<word", at);
  auto number = [&](const char* key) {
    return std::stod(bbox.substr(bbox.find(key, line) + std::strlen(key)));
  };
  // pdftotext's yMin is the top measured from above, so page_height - yMin is the top measured
  // from below, e.g. 842 - 100 = 742.
  return {number("xMin=\""), number("xMax=\""), page_height - number("yMin=\""),
          page_height - number("yMax=\"")};
}

TEST(RtfHyperlinks, TheLayoutMarksLinksInParagraphsAndCellsOnAPdfPage) {
  const auto doc = ReadRtf(
      R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs24 Text {\field{\*\fldinst HYPERLINK "https://a.example/x'y"}{\fldrslt first link}} end\par )"
      R"(\trowd\cellx2880\cellx5760\intbl cell\cell {\field{\*\fldinst HYPERLINK "mailto:b@example.org"}{\fldrslt second}}\cell\row )"
      R"(\pard after\par})");
  ASSERT_TRUE(doc);
  const std::string pdf = test::MakeTempFolder() + "/links.pdf";
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 595, 842);
  cairo_t* cr = cairo_create(surface);
  cairo_tag_begin(cr, "Document", nullptr);
  RichLayout layout(*doc);
  // An 8 by 11 inch page in twips, 1440 to the inch, with one inch of margin on every side.
  FormatRangeRequest page{{1440, 1440, 8 * 1440 - 1440, 11 * 1440 - 1440}, {0, 0, 8 * 1440, 11 * 1440}};
  // FormatRange returns where the next page would start; doc->Length() means all of the document
  // fit on this page.
  EXPECT_EQ(layout.FormatRange(cr, 72.0, page), doc->Length());
  cairo_tag_end(cr, "Document");
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);

  int code = -1;
  // qpdf exits with 0 when the file passes its check; on failure the second run shows qpdf's
  // messages.
  test::RunCapture("qpdf --check '" + pdf + "'", &code);
  EXPECT_EQ(code, 0) << test::RunCapture("qpdf --check '" + pdf + "' 2>&1");
  // Each link's area covers the words it shows, and nothing else of its line.
  const std::vector<test::PdfLink> links = test::PdfLinks(pdf);
  // Only the paragraph's link and the one in the second cell: the text around them and the first
  // cell carry none.
  ASSERT_EQ(links.size(), 2u);
  struct Expected {
    const char* uri;
    const char* first_word;
    const char* last_word;
    const char* next_word;  // after the link on its line; null when none
  } expected[] = {{"https://a.example/x'y", "first", "link", "end"},
                  {"mailto:b@example.org", "second", "second", nullptr}};
  for (std::size_t i = 0; i < links.size(); ++i) {
    const test::PdfLink& link = links[i];
    const Expected& e = expected[i];
    EXPECT_EQ(link.uri, e.uri);
    const WordBox first = BoxOf(pdf, e.first_word, 842), last = BoxOf(pdf, e.last_word, 842);
    // The link's left and right edges lie within 1.5 points of the first word's left and the last
    // word's right.
    EXPECT_NEAR(link.x0, first.x0, 1.5) << e.uri;
    EXPECT_NEAR(link.x1, last.x1, 1.5) << e.uri;
    // The link's bottom is at or below the first word's bottom and its top at or above the word's
    // top, so it covers the whole line height.
    EXPECT_LE(link.y0, first.bottom) << e.uri;
    EXPECT_GE(link.y1, first.top) << e.uri;
    EXPECT_LT(link.y1 - link.y0, 20) << e.uri << ": one line high";
    if (e.next_word) {
      // The link ends before the next word begins, so the space and "end" after it lie outside.
      EXPECT_LT(link.x1, BoxOf(pdf, e.next_word, 842).x0) << e.uri;
    }
  }
}

}  // namespace
}  // namespace ostrel
