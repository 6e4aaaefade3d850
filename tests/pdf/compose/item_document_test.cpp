/*
 * Tests building an item's printable RichDocument from its body and a header, header first. The
 * body is RTF, or UTF-16LE plain text under kPlainTextKind. Also tests JoinHeaderLines, which
 * turns a header's line breaks into what the print helper receives, and HasLinks, which looks for
 * hyperlinks in paragraphs and table cells.
 */
#include "pdf/compose/item_document.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace ostrel {
namespace {

// An RTF header whose label is bold and in colour 1, which the colour table defines as red 0,
// green 51, blue 102; used to see whether header formats are carried over.
constexpr char16_t kRtfHeader[] =
    u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red0\\green51\\blue102;}"
    u"\\f0\\b\\cf1 Subject:\\b0\\cf0  Hello\\par}";

TEST(JoinHeaderLines, KeepsCarriageReturnsAndDropsLineFeeds) {
  // The converter's CR LF reaches the print helper as CR; a lone LF is lost on the way.
  EXPECT_EQ(JoinHeaderLines(u"a\r\nb\nc\n"), u"a\rbc");
  EXPECT_EQ(JoinHeaderLines(u""), u"");
}

TEST(ComposeItemDocument, RtfHeaderGoesAboveTheRtfBody) {
  const RichDocument doc = ComposeItemDocument("{\\rtf1 Body\\par}", 1, JoinHeaderLines(kRtfHeader));
  EXPECT_EQ(doc.GetText(), u"Subject: Hello\rBody\r\r");
  // The first block is the header paragraph; its first run keeps the header's table colour.
  EXPECT_EQ(doc.Blocks()[0].paragraph.runs[0].format.color, (RichColor{0, 51, 102}));
}

TEST(ComposeItemDocument, PlainTextItemIsBlackAndNotBoldUnderAColouredHeader) {
  const RichDocument doc =
      ComposeItemDocument(test::Utf16Le(u"Line one\r\nΛέξη two"), kPlainTextKind, kRtfHeader);
  EXPECT_EQ(doc.GetText(), u"Subject: Hello\rLine one\rΛέξη two\r");
  const auto& header_runs = doc.Blocks()[0].paragraph.runs;
  EXPECT_TRUE(header_runs[0].format.bold);
  EXPECT_EQ(header_runs[0].format.color, (RichColor{0, 51, 102}));
  // From block 1 on, every run of the plain-text body is black and not bold, so the header's
  // formatting never spills into the body.
  for (std::size_t b = 1; b < doc.Blocks().size(); ++b) {
    for (const TextRun& run : doc.Blocks()[b].paragraph.runs) {
      EXPECT_EQ(run.format.color, (RichColor{0, 0, 0}));
      EXPECT_FALSE(run.format.bold);
    }
  }
}

TEST(ComposeItemDocument, UnreadableOrEmptyPartsLeaveTheOtherAlone) {
  // A body that is not RTF leaves the control empty: the header alone is printed.
  EXPECT_EQ(ComposeItemDocument("not rtf", 1, u"Contact\r\rName: Ann").GetText(), u"Contact\r\rName: Ann\r");
  // An empty header inserts nothing.
  EXPECT_EQ(ComposeItemDocument("{\\rtf1 Body}", 1, u"").GetText(), u"Body\r");
}

TEST(HasLinks, FindsLinksInParagraphsAndTableCells) {
  // A HYPERLINK field; HasLinks must find it both in a plain paragraph and inside a table cell.
  const char* link = "{\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt site}}";
  EXPECT_FALSE(HasLinks(ComposeItemDocument("{\\rtf1 plain\\par}", 1, u"")));
  EXPECT_TRUE(HasLinks(ComposeItemDocument(std::string("{\\rtf1 see ") + link + "\\par}", 1, u"")));
  EXPECT_TRUE(HasLinks(ComposeItemDocument(
      std::string("{\\rtf1\\trowd\\cellx2000\\intbl ") + link + "\\cell\\row\\pard after\\par}", 1, u"")));
}

}  // namespace
}  // namespace ostrel
