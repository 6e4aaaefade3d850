/*
 * Tests RichDocument, built from UTF-16 bytes by LoadUtf16Text or from RTF through ReadRtf, and
 * then edited. Edits insert another document or plain text at a position, or set color or bold
 * over a range. Results are checked through GetText, where paragraphs end in \r and table cells in
 * \t, and through the runs of each block.
 */
#include "platform/richedit/rich_document.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/richedit/rtf_reader.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using namespace std::string_literals;

// Each UTF-16 unit becomes two bytes, low byte first, after an optional FF FE mark, e.g. u'A'
// (0x41) becomes 41 00.
std::string Utf16Le(std::u16string_view text, bool bom) {
  std::string bytes = bom ? "\xFF\xFE" : "";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

RichDocument Rtf(const std::string& rtf) { return *ReadRtf(rtf); }

TEST(Utf16Text, LoadsWithOrWithoutBomAndAnyLineEnd) {
  struct Case {
    std::u16string text;
    bool bom;
    std::u16string want;
  } cases[] = {
      {u"one\r\ntwo\nthree\rfour", true, u"one\rtwo\rthree\rfour\r"},
      {u"\u03a9\u0416\u65e5\U0001F600", false, u"\u03a9\u0416\u65e5\U0001F600\r"},
      {u"ends with a break\r\n", true, u"ends with a break\r\r"},
      {u"\r\n\r\n", false, u"\r\r\r"},
      {u"", true, u"\r"},
  };
  // CRLF, LF and CR each become one \r, and the last paragraph gets its own \r, so "" gives "\r"
  // and text ending in a break gives an empty last paragraph.
  for (const Case& c : cases) {
    const RichDocument doc = LoadUtf16Text(Utf16Le(c.text, c.bom));
    EXPECT_EQ(doc.GetText(), c.want);
    // Length counts UTF-16 units, every \r included, e.g. the emoji counts as two.
    EXPECT_EQ(doc.Length(), c.want.size());
  }
  // An odd last byte is not half a character.
  EXPECT_EQ(LoadUtf16Text(Utf16Le(u"ab", false) + "c").GetText(), u"ab\r");
  // The FF FE pair is a mark only at the start.
  EXPECT_EQ(LoadUtf16Text("a\0\xFF\xFE"s).GetText(), u"a\uFEFF\r");
}

TEST(RichDocumentEdit, HeaderRtfInsertedAtTheTop) {
  RichDocument doc = LoadUtf16Text(Utf16Le(u"Body line one\r\nBody line two", true));
  const RichDocument header =
      Rtf(test::ReadFile(OSTREL_SOURCE_DIR "/tests/platform/richedit/data/header2.rtf"));
  // The header's two table rows go in before the body, each ending in \t\r, with one empty
  // paragraph between them and the body.
  doc.Insert(0, header);
  EXPECT_EQ(doc.GetText(),
            u"Subject:\tQuarterly figures\t\rFrom:\tAnna Lindqvist\t\r\rBody line one\rBody line two\r");
  // The first two blocks are rows, so the inserted header stays a table.
  ASSERT_TRUE(doc.Blocks()[0].row.has_value());
  ASSERT_TRUE(doc.Blocks()[1].row.has_value());
  EXPECT_EQ(doc.Length(), doc.GetText().size());
}

TEST(RichDocumentEdit, InsertJoinsTheTextAroundTheCaret) {
  struct Case {
    std::size_t pos;
    std::string insert;  // RTF
    std::u16string want;
  } cases[] = {
      {0, R"({\rtf1 Head})", u"HeadAB\rCD\r"},  // no \par: joins the first paragraph
      {0, R"({\rtf1 Head\par})", u"Head\rAB\rCD\r"},
      {1, R"({\rtf1 x\par y})", u"Ax\ryB\rCD\r"},
      {3, R"({\rtf1 z})", u"AB\rzCD\r"},
      {99, R"({\rtf1 end})", u"AB\rCDend\r"},  // past the end: at the end
      {0, R"({\rtf1 })", u"AB\rCD\r"},         // an empty header inserts nothing
  };
  // Each case starts from a fresh two-paragraph "AB", "CD" document; position 3 is just after AB's
  // \r, at the start of CD.
  for (const Case& c : cases) {
    RichDocument doc = LoadUtf16Text(Utf16Le(u"AB\r\nCD", false));
    doc.Insert(c.pos, Rtf(c.insert));
    EXPECT_EQ(doc.GetText(), c.want) << c.insert << " at " << c.pos;
  }
}

TEST(RichDocumentEdit, PlainTextInsertTakesTheFormatAtTheCaret) {
  RichDocument doc = Rtf(R"({\rtf1 {\b bold}plain})");
  // The CRLF becomes a paragraph break, and the inserted text takes the bold of "bo" before the
  // caret.
  doc.InsertText(2, u"XY\r\nZ");
  EXPECT_EQ(doc.GetText(), u"boXY\rZldplain\r");
  const std::vector<TextRun>& first = doc.Blocks()[0].paragraph.runs;
  ASSERT_EQ(first.size(), 1u);
  // "XY" is merged into the bold run before it, so the first paragraph holds a single run.
  EXPECT_EQ(first[0].text, u"boXY");
  EXPECT_TRUE(first[0].format.bold);
}

TEST(RichDocumentEdit, InsertBeforeATableRowWhenTheCaretIsInside) {
  RichDocument doc = Rtf(R"({\rtf1\trowd\cellx1000\intbl a\cell\row\pard b})");
  // Position 1 is inside the row's cell; the new paragraph goes in before the whole row, not into
  // the cell.
  doc.Insert(1, Rtf(R"({\rtf1 new\par})"));
  EXPECT_EQ(doc.GetText(), u"new\ra\t\rb\r");
}

TEST(RichDocumentEdit, SelectAllSetColorAndBoldReachEveryRunAndCell) {
  RichDocument doc =
      Rtf(R"({\rtf1{\colortbl;\red200\green0\blue0;}\cf1 red {\b bold}\par\trowd\cellx900\cellx1800)"
          R"(\intbl\cf1 c1\cell c2\cell\row\pard\cf1 tail})");
  const std::u16string before = doc.GetText();
  const auto revision = doc.Revision();
  // The end of the range is given once as Length() and once as npos; both reach the end of the
  // document.
  doc.SetColor(0, doc.Length(), RichColor{0, 0, 0});
  doc.SetBold(0, std::string::npos, true);
  // A change to the format alone still moves the revision, while the text stays the same.
  EXPECT_NE(doc.Revision(), revision);
  EXPECT_EQ(doc.GetText(), before);
  int runs = 0;
  auto check = [&runs](const Paragraph& p) {
    for (const TextRun& r : p.runs) {
      EXPECT_EQ(r.format.color, (RichColor{0, 0, 0}));
      EXPECT_TRUE(r.format.bold);
      ++runs;
    }
  };
  for (const Block& b : doc.Blocks()) {
    if (!b.row) {
      check(b.paragraph);
      continue;
    }
    for (const Cell& c : b.row->cells) {
      for (const Paragraph& p : c.paragraphs) check(p);
    }
  }
  EXPECT_EQ(runs, 4);  // "red bold" joined into one run, c1, c2, tail
}

TEST(RichDocumentEdit, SelectionSplitsRunsAtItsEdges) {
  RichDocument doc = Rtf(R"({\rtf1 abcdef})");
  // Bold on the range from 2 to 4 splits "abcdef" into ab, cd and ef, with only cd bold.
  doc.SetBold(2, 4, true);
  const std::vector<TextRun>& runs = doc.Blocks()[0].paragraph.runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, u"ab");
  EXPECT_EQ(runs[1].text, u"cd");
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_FALSE(runs[2].format.bold);
}

}  // namespace
}  // namespace ostrel
