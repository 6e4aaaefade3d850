/*
 * Tests rich-text items read from one-note databases built by the RichTextTest fixture. The shared
 * kRich markup is checked as plain text and read in pieces through cursors. It is exported both by
 * the API's own RTF writer and through the nxrtf2.dll filter, then read back with the rich edit
 * reader. Further tests cover the statuses and exception of failing exports, lenient reading of
 * markup that is not well-formed, and export of a range that starts mid-item.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "richtext_fixture.h"
#include "platform/os/text.h"
#include "platform/richedit/rtf_reader.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

constexpr const char* kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

const std::string kRich =
    "<richtext><pardef id='1' align='center'/>"
    "<par def='1'>Plain <run><font name='Default Serif' size='14pt' style='bold italic' color='#336699'/>"
    "bold {x}\\</run> caf\xC3\xA9 \xE6\x97\xA5</par>"
    "<par>Line<break/>two<tab/>end <urllink href='https://acme.example/a'>the link</urllink></par>"
    "<table><tablerow><tablecell><par>A1</par></tablecell><tablecell><par>B1</par></tablecell></tablerow>"
    "<tablerow><tablecell><par>A2</par></tablecell><tablecell><par>B2</par></tablecell></tablerow></table>"
    "<par>Pic <picture width='10px' height='5px'><png>" +
    std::string(kPng) +
    "</png></picture>"
    "<attachmentref name='a.pdf' displayname='a.pdf'/></par>"
    "</richtext>";

TEST_F(RichTextTest, PlainTextHasCrLfParagraphBreaks) {
  LNRichText rt = Body(kRich);
  LNString text;
  ASSERT_EQ(rt.GetText(&text), LNNOERROR);
  // Table cells become paragraphs of their own, <break/> becomes CR LF like a paragraph end, and
  // the picture and attachment add no text, so the last line is "Pic ".
  EXPECT_STREQ(text,
               "Plain bold {x}\\ caf\xC3\xA9 \xE6\x97\xA5\r\nLine\r\ntwo\tend the link\r\n"
               "A1\r\nB1\r\nA2\r\nB2\r\nPic ");
  // The value's size is the byte length of the markup as stored.
  EXPECT_EQ(rt.GetValueSize(), static_cast<LNINT>(kRich.size()));
}

TEST_F(RichTextTest, LongTextIsReadInPieces) {
  // Multi-byte characters across the piece boundaries must not be split.
  std::string para;
  while (para.size() < 50000) para += "Grüße 日本 ";
  std::string dxl = "<richtext>";
  for (int i = 0; i < 3; ++i) dxl += "<par>" + para + "</par>";
  dxl += "</richtext>";
  LNRichText rt = Body(dxl);
  const std::string whole = para + "\r\n" + para + "\r\n" + para;

  LNString first;
  LNRTCursor next;
  // The warning, and a first piece no longer than LNRICHTEXT_MAX_READ, show that the text does not
  // fit in one read. The piece must still be the start of the whole text.
  ASSERT_EQ(rt.GetText(&first, &next), LNWARN_TOO_MUCH_TEXT);
  EXPECT_LE(first.GetBufLength(), LNRICHTEXT_MAX_READ);
  EXPECT_EQ(whole.compare(0, first.GetBufLength(), first.GetBuf()), 0);

  LNRichText copy = rt;
  LNRTCursor start, end;
  ASSERT_EQ(copy.GetCursor(&start), LNNOERROR);
  ASSERT_EQ(copy.GetEndCursor(&end), LNNOERROR);
  std::string joined;
  int pieces = 0;
  LNSTATUS st;
  do {
    LNString piece;
    st = copy.GetText(start, end, &piece, &start);
    ASSERT_TRUE(st == LNNOERROR || st == LNWARN_TOO_MUCH_TEXT) << st;
    // A character split at a piece boundary would turn into U+FFFD when converted, so none may
    // appear.
    EXPECT_EQ(std::u16string(Utf8ToUtf16(piece.GetBuf())).find(u'\uFFFD'), std::u16string::npos);
    joined += piece.GetBuf();
    ++pieces;
  } while (st == LNWARN_TOO_MUCH_TEXT && pieces < 100);
  EXPECT_EQ(joined, whole);
  EXPECT_EQ(pieces, 3);
  // A cursor of another item is refused.
  LNRichText other = Body("<richtext><par>x</par></richtext>");
  LNRTCursor foreign;
  other.GetCursor(&foreign);
  LNString s;
  EXPECT_EQ(rt.GetText(foreign, end, &s), LNERR_INVALID_CURSOR);
}

TEST_F(RichTextTest, BothExportsAreWellFormedSevenBitRtf) {
  LNRichText rt = Body(kRich);
  const std::string low = Export(rt, false);
  const std::string best = Export(rt, true);
  for (const std::string* rtf : {&low, &best}) {
    EXPECT_EQ(RtfProblem(*rtf), "") << *rtf;
    EXPECT_NE(rtf->find("{\\rtf1\\ansi\\ansicpg1252"), std::string::npos);
    EXPECT_NE(rtf->find("bold \\{x\\}\\\\"), std::string::npos);
    EXPECT_NE(rtf->find("caf\\'e9 \\u26085?"), std::string::npos);
    EXPECT_NE(rtf->find("\\b\\i"), std::string::npos);
    EXPECT_NE(rtf->find("\\fs28"), std::string::npos);
    EXPECT_NE(rtf->find("\\line "), std::string::npos);
    // Readers may drop the line ends: every control word is delimited without them.
    std::string joined = *rtf;
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    // Checks the text before joining: a control word must end in a space or another delimiter
    // before any line end. Otherwise, dropping the newline would run it into the following text.
    EXPECT_FALSE(std::regex_search(*rtf, std::regex("\\\\[a-z]+-?[0-9]*\n")))
        << "control word before a line end";
    EXPECT_EQ(RtfProblem(joined), "");
  }
  // The API's own export: paragraphs and character formatting only.
  for (const char* absent : {"\\colortbl", "\\trowd", "\\pict", "HYPERLINK", "\\qc", "Times New Roman"})
    EXPECT_EQ(low.find(absent), std::string::npos) << absent;
  // In the own export, cells are tab-separated runs within one paragraph at the default \fs20.
  EXPECT_NE(low.find("A1}\\tab {\\plain\\fs20 B1}"), std::string::npos);
  // The filter export adds fonts, colours, alignment, tables, links and pictures.
  for (const char* present : {"Times New Roman;", "\\red51\\green102\\blue153;", "\\cf1", "\\qc", "\\trowd",
                              "\\cellx4680", "A1}\\cell", "\\row", "HYPERLINK \"https://acme.example/a\"",
                              "\\pict\\pngblip\\picw10\\pich5", "89504e47", "[a.pdf]"})
    EXPECT_NE(best.find(present), std::string::npos) << present;
}

// The rich edit stand-in reads both exports back with their text, formatting and structure,
// also after the line ends were dropped as the converter does.
TEST_F(RichTextTest, TheRichEditReaderReadsBothExportsBack) {
  LNRichText rt = Body(kRich);
  for (bool filter : {false, true}) {
    SCOPED_TRACE(filter ? "filter export" : "own export");
    const std::string rtf = Export(rt, filter);
    std::string joined = rtf;
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    const auto doc = ReadRtf(rtf);
    const auto again = ReadRtf(joined);
    ASSERT_TRUE(doc && again);
    const std::u16string text = doc->GetText();
    EXPECT_EQ(again->GetText(), text);
    EXPECT_NE(text.find(u"Plain bold {x}\\ caf\u00e9 \u65e5\r"), std::u16string::npos);
    // In the reader's text a line break is \v and a paragraph end is \r, unlike the CR LF of the
    // plain text.
    EXPECT_NE(text.find(u"Line\vtwo\tend the link"), std::u16string::npos);
    const TextRun* bold = nullptr;
    for (const TextRun& run : doc->Blocks()[0].paragraph.runs)
      if (run.text.find(u"bold") != std::u16string::npos) bold = &run;
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->format.bold && bold->format.italic);
    // 28 half-points is the markup's 14pt.
    EXPECT_EQ(bold->format.half_points, 28);
    std::size_t rows = 0, pictures = 0;
    for (const Block& b : doc->Blocks()) {
      if (b.row) ++rows;
      for (const TextRun& run : b.paragraph.runs) pictures += run.picture != nullptr;
    }
    if (filter) {
      // The filter export names Times New Roman for the markup's Default Serif.
      EXPECT_EQ(bold->format.font, u"Times New Roman");
      EXPECT_EQ(bold->format.color, (RichColor{0x33, 0x66, 0x99}));
      EXPECT_EQ(doc->Blocks()[0].paragraph.format.align, Align::Center);
      EXPECT_EQ(rows, 2u);
      EXPECT_EQ(pictures, 1u);
      EXPECT_NE(text.find(u"[a.pdf]"), std::u16string::npos);
    } else {
      EXPECT_EQ(rows, 0u);
      EXPECT_EQ(pictures, 0u);
      // Without table rows, the own export leaves the cells tab-separated within paragraphs.
      EXPECT_NE(text.find(u"A1\tB1\rA2\tB2\r"), std::u16string::npos);
    }
  }
}

TEST_F(RichTextTest, ExportFailures) {
  LNRichText rt = Body(kRich);
  LNRTCursor start, end;
  rt.GetCursor(&start);
  rt.GetEndCursor(&end);
  const std::string dir = MakeTempFolder("fail");
  // Only "RTF" is accepted as the format and only "nxrtf2.dll" as the filter name, and a missing
  // folder fails the write. None of the three failures leaves x.rtf behind.
  EXPECT_EQ(rt.Export((dir + "/x.rtf").c_str(), start, end, "HTML"), LNERR_EXPORT_FORMAT);
  EXPECT_EQ(rt.Export((dir + "/x.rtf").c_str(), "other.dll", start, end, "RTF"), LNERR_EXPORT_FILTER);
  EXPECT_EQ(rt.Export((dir + "/none/x.rtf").c_str(), start, end, "RTF"), LNERR_FILE_WRITE);
  EXPECT_FALSE(FileExists(dir + "/x.rtf"));

  // The setting that makes the filter library unavailable: the filter form raises, the
  // API's own form still works.
  WriteIni("[Notes]\nDirectory=data\nDisableRTFFilter=1\n");
  // Throwing stays on until TearDown turns it off.
  LNSetThrowAllErrorsGlobal(TRUE);
  try {
    rt.Export((dir + "/x.rtf").c_str(), "nxrtf2.dll", start, end, "RTF");
    ADD_FAILURE() << "no exception";
  } catch (const LNException& e) {
    EXPECT_EQ(e.GetStatus(), LNERR_EXPORT_FILTER);
  }
  EXPECT_EQ(rt.Export((dir + "/x.rtf").c_str(), start, end, "RTF"), LNNOERROR);
  EXPECT_EQ(RtfProblem(ReadFile(dir + "/x.rtf")), "");
  // Rewritten without DisableRTFFilter so the filter is available again.
  WriteIni("[Notes]\nDirectory=data\n");
}

TEST_F(RichTextTest, MarkupThatIsNotWellFormedIsReadLenientlyAndSaysSo) {
  struct Case {
    const char* name;
    std::string dxl;
    std::string text;
  };
  const Case cases[] = {
      {"unclosed", "<richtext><par>first</par><par>unclosed <run><font style='bold'/>run",
       "first\r\nunclosed run"},
      {"plain text stored as rich text", "Just a plain note.\nSecond line",
       "Just a plain note.\r\nSecond line"},
      // The declaration goes; its entity is never defined, so nothing is expanded.
      {"document type", "<!DOCTYPE r [<!ENTITY a 'aaaa'>]><richtext><par>x &a; y</par></richtext>",
       "x &a; y"},
      {"NUL byte", std::string("<richtext><par>before") + '\0' + "after</par><par>next</par></richtext>",
       "beforeafter\r\nnext"},
      {"bare < and &", "<richtext><par>a < b & c</par><par>d</par></richtext>", "a < b & c\r\nd"},
      {"invalid UTF-8", "<richtext><par>caf\xE9 ok</par></richtext>", "caf\xEF\xBF\xBD ok"},
      {"damage inside a table",
       "<richtext><table><tablerow><tablecell><par>A1</par></tablecell><tablecell>"
       "<par>B1 &bogus; tail</par></tablecell></tablerow></table><par>after</par></richtext>",
       "A1\r\nB1 &bogus; tail\r\nafter"},
      // Well-formed, but marked damaged by the DXL import: read whole, still damaged.
      {"marked by an import", "<richtext damaged='a paragraph inside a paragraph'><par>kept</par></richtext>",
       "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LNRichText rt = Body(c.dxl);
    // Every case, including well-formed markup marked by its import, must report damage, give the
    // lenient text and still export RTF that RtfProblem accepts.
    EXPECT_EQ(rt.IsDamaged(), TRUE);
    LNString text;
    ASSERT_EQ(rt.GetText(&text), LNNOERROR);
    // In the invalid UTF-8 case, the lone 0xE9 byte comes back as EF BF BD, the UTF-8 form of
    // U+FFFD.
    EXPECT_EQ(text.Native(), c.text);
    LNRTCursor start, end;
    ASSERT_EQ(rt.GetCursor(&start), LNNOERROR);
    ASSERT_EQ(rt.GetEndCursor(&end), LNNOERROR);
    const std::string file = MakeTempFolder("lenient") + "/x.rtf";
    ASSERT_EQ(rt.Export(file.c_str(), "nxrtf2.dll", start, end, "RTF"), LNNOERROR);
    EXPECT_EQ(RtfProblem(ReadFile(file)), "");
  }
  // The well-formed kRich serves as the control and is not damaged.
  EXPECT_EQ(Body(kRich).IsDamaged(), FALSE);
}

TEST_F(RichTextTest, ExportOfAPartialRangeHoldsOnlyThatText) {
  LNRichText rt = Body("<richtext><par>first</par><par>second</par></richtext>");
  LNRTCursor start, end;
  rt.GetCursor(&start);
  LNString piece;
  rt.GetEndCursor(&end);
  // 7 matches the plain text "first\r\nsecond", where five letters and CR LF come before "second".
  const LNRTCursor middle(rt.Data(), 7);  // the start of "second"
  const std::string file = MakeTempFolder("part") + "/p.rtf";
  ASSERT_EQ(rt.Export(file.c_str(), middle, end, "RTF"), LNNOERROR);
  const std::string rtf = ReadFile(file);
  EXPECT_EQ(rtf.find("first"), std::string::npos);
  EXPECT_NE(rtf.find("second"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::test
