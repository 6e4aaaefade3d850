/*
 * Checks ReadRtf on small RTF strings and on one data file: the plain text it extracts, character
 * and paragraph formatting, table rows, pictures, and its refusal of input that is not RTF. Most
 * tests go through Read, which fails the test on a refused document but still returns an empty one
 * so later expectations can run. GetText gives every paragraph a trailing \r, each table cell a
 * trailing \t, and each \line a \v. The hostile-input test also asserts, for every case, that
 * Length() agrees with the size of GetText().
 */
#include "platform/richedit/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

RichDocument Read(const std::string& rtf) {
  std::string error;
  std::optional<RichDocument> doc = ReadRtf(rtf, &error);
  EXPECT_TRUE(doc.has_value()) << error;
  // An empty RichDocument keeps the caller going after a refusal; the EXPECT above has already
  // recorded the failure.
  return doc ? *doc : RichDocument();
}

// The runs of the first paragraph.
const std::vector<TextRun>& FirstRuns(const RichDocument& doc) { return doc.Blocks().front().paragraph.runs; }

// Each expected string ends in \r because the last paragraph is closed even without a \par.
TEST(RtfReader, TextOfSnippets) {
  struct Case {
    const char* rtf;
    std::u16string text;
  } cases[] = {
      {R"({\rtf1 Hello world})", u"Hello world\r"},
      {R"({\rtf1 one\par two\par three})", u"one\rtwo\rthree\r"},
      {"{\\rtf1 line\\line next\\tab tabbed}", u"line\vnext\ttabbed\r"},
      {"{\\rtf1 a\r\nb}", u"ab\r"},  // raw line ends are not text
      {R"({\rtf1 \{braces\} and \\ back})", u"{braces} and \\ back\r"},
      {R"({\rtf1 caf\'e9 \'80 \'93q\'94})", u"caf\u00e9 \u20ac \u201cq\u201d\r"},
      {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", u"\u041f\u0440\u0438\r"},
      {R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset161 Arial Greek;}}\f1 \'e1\'e2\f0 \'e1})",
       u"\u03b1\u03b2\u00e1\r"},
      {R"({\rtf1\uc1 \u937?mega \u-10179?\u-8704? x})", u"\u03a9mega \U0001F600 x\r"},
      {R"({\rtf1\uc2 \u26085\'93\'fa!\uc0 \u26412 z})", u"\u65e5!\u672cz\r"},
      {R"({\rtf1 {\uc3\u65 abcd}e})", u"Ade\r"},  // skipping ends with the group
      {R"({\rtf1 \emdash\~\lquote x\rquote\bullet})", u"\u2014\u00a0\u2018x\u2019\u2022\r"},
      {R"({\rtf1 {\*\unknown hidden}{\info{\title T}}{\stylesheet{\s0 Normal;}}shown})", u"shown\r"},
      {R"({\rtf1 {\field{\*\fldinst HYPERLINK "http://example.org"}{\fldrslt Example}} site})",
       u"Example site\r"},
      {R"({\rtf1 {\*\shppict{\pict\pngblip 00}}{\nonshppict{\pict\wmetafile8 00}}x})", u"\ufffcx\r"},
      {R"({\rtf1 {\pntext 1.\tab}item})", u"1.\titem\r"},
      {R"({\rtf1 before} after)", u"before\r"},  // text after the document group is not read
  };
  // Each case carries its own RTF as the failure message, so a mismatch names the snippet that
  // caused it.
  for (const Case& c : cases) EXPECT_EQ(Read(c.rtf).GetText(), c.text) << c.rtf;
}

TEST(RtfReader, CharacterFormatting) {
  // \deff1 makes Times New Roman the default, and entry 0 of the colour table is empty, so \cf1
  // and \cf2 pick the second and third entries.
  const RichDocument doc =
      Read(R"({\rtf1\deff1{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
           R"({\colortbl ;\red0\green51\blue102;\red255\green0\blue0;})"
           R"(plain {\f0\fs22\b\cf1 label}{\i\ul\strike\highlight2 marked}\cf2 red\plain  reset})");
  const std::vector<TextRun>& runs = FirstRuns(doc);
  // The five runs are "plain ", "label", "marked", "red" and " reset"; the first space after
  // \plain only delimits the word, leaving one space in the text.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, u"plain ");
  EXPECT_EQ(runs[0].format.font, u"Times New Roman");
  // Without \fs the size is 24 half points.
  EXPECT_EQ(runs[0].format.half_points, 24);
  EXPECT_EQ(runs[1].text, u"label");
  EXPECT_EQ(runs[1].format.font, u"Arial");
  EXPECT_EQ(runs[1].format.half_points, 22);
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_EQ(runs[1].format.color, (RichColor{0, 51, 102}));
  EXPECT_TRUE(runs[2].format.italic && runs[2].format.underline && runs[2].format.strike);
  EXPECT_FALSE(runs[2].format.bold);
  ASSERT_TRUE(runs[2].format.highlight.has_value());
  EXPECT_EQ(*runs[2].format.highlight, (RichColor{255, 0, 0}));
  EXPECT_EQ(runs[3].format.color, (RichColor{255, 0, 0}));
  EXPECT_EQ(runs[4].text, u" reset");
  // \plain resets to a default-constructed CharFormat, not to the \deff font the first run had.
  EXPECT_EQ(runs[4].format, CharFormat());
}

TEST(RtfReader, ParagraphFormattingAndMarkFormat) {
  const RichDocument doc =
      Read(R"({\rtf1\pard\qc\li720\ri360\fi-360\sb120\sa240 centre\par\pard\qr right\par )"
           R"(\pard\qj\fs40 \par})");
  const std::vector<Block>& b = doc.Blocks();
  // The blocks are the three \par-ended paragraphs plus the one left open after the last \par.
  ASSERT_EQ(b.size(), 4u);
  // The aggregate lists \qc, then the values of \li, \ri, \fi, \sb and \sa in the order they
  // appear.
  EXPECT_EQ(b[0].paragraph.format, (ParaFormat{Align::Center, 720, 360, -360, 120, 240}));
  // \pard clears the indents and spacing of the paragraph before, leaving only the alignment.
  EXPECT_EQ(b[1].paragraph.format, (ParaFormat{Align::Right}));
  EXPECT_EQ(b[2].paragraph.format.align, Align::Justify);
  EXPECT_EQ(b[2].paragraph.mark.half_points, 40);  // an empty line keeps the size it was given
}

TEST(RtfReader, HeaderTableWithCellEdgesAndWhiteBorders) {
  const std::string rtf = test::ReadFile(OSTREL_SOURCE_DIR "/tests/platform/richedit/data/header2.rtf");
  const RichDocument doc = Read(rtf);
  // Each row's cells end in \t and each row in \r; the last two \r are paragraphs after the table.
  EXPECT_EQ(doc.GetText(), u"Subject:\tQuarterly figures\t\rFrom:\tAnna Lindqvist\t\r\r\r");
  const std::vector<Block>& b = doc.Blocks();
  ASSERT_EQ(b.size(), 4u);
  for (int r = 0; r < 2; ++r) {
    ASSERT_TRUE(b[r].row.has_value());
    const TableRow& row = *b[r].row;
    // The row offset, gap, cell edges and border values are the ones written in the data file.
    EXPECT_EQ(row.left, -108);
    EXPECT_EQ(row.gap, 108);
    ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_EQ(row.cells[0].right_edge, 1440);
    EXPECT_EQ(row.cells[1].right_edge, 8748);
    for (const Cell& cell : row.cells) {
      for (const CellBorder& border : {cell.top, cell.left, cell.bottom, cell.right}) {
        EXPECT_EQ(border.width, 5);
        EXPECT_EQ(border.color, (RichColor{255, 255, 255}));
      }
    }
    const TextRun& label = row.cells[0].paragraphs.at(0).runs.at(0);
    EXPECT_TRUE(label.format.bold);
    EXPECT_EQ(label.format.font, u"Arial");
    EXPECT_EQ(label.format.half_points, 22);
    EXPECT_EQ(label.format.color, (RichColor{0, 51, 102}));
    const TextRun& value = row.cells[1].paragraphs.at(0).runs.at(0);
    EXPECT_FALSE(value.format.bold);
    EXPECT_EQ(value.format.color, (RichColor{0, 0, 0}));
  }
  // The document's length must count exactly the characters GetText produces.
  EXPECT_EQ(doc.Length(), doc.GetText().size());
}

TEST(RtfReader, TableEdgeCases) {
  // A row closed without \row, cells beyond the \cellx list, and edges that go backwards.
  const RichDocument doc = Read(R"({\rtf1\trowd\cellx3000\cellx2000\pard\intbl a\cell b\cell c\cell\row )"
                                R"(\trowd\cellx1000\intbl d\cell\pard after})");
  const std::vector<Block>& b = doc.Blocks();
  ASSERT_EQ(b.size(), 3u);
  const TableRow& first = *b[0].row;
  ASSERT_EQ(first.cells.size(), 3u);
  EXPECT_EQ(first.cells[0].right_edge, 3000);
  // \cellx2000 would put the second edge left of 3000, so it is raised to 3000.
  EXPECT_EQ(first.cells[1].right_edge, 3000);  // never left of the cell before
  // The third cell has no \cellx, so its edge is the previous one plus 1440 twips: 3000 + 1440 =
  // 4440.
  EXPECT_EQ(first.cells[2].right_edge, 4440);  // a cell without \cellx gets an inch
  ASSERT_TRUE(b[1].row.has_value());
  // The second row is closed by \pard rather than \row, yet it still becomes a row block ahead of
  // "after".
  EXPECT_EQ(doc.GetText(), u"a\tb\tc\t\rd\t\rafter\r");
}

TEST(RtfReader, PictureDataAndGoalSize) {
  const RichDocument doc = Read(
      "{\\rtf1 x{\\pict\\pngblip\\picw10\\pich20\\picwgoal300\\pichgoal600\\picscalex50 "
      "89504e47\r\n0d0a1a0a}y{\\pict\\jpegblip\\picw4\\pich2 ffd8}}");
  const std::vector<TextRun>& runs = FirstRuns(doc);
  ASSERT_EQ(runs.size(), 4u);
  ASSERT_TRUE(runs[1].picture);
  EXPECT_EQ(runs[1].picture->kind, RichPicture::Kind::Png);
  // The raw CR LF inside the hex data is skipped, so the eight bytes come from both halves.
  EXPECT_EQ(runs[1].picture->data, std::string("\x89PNG\r\n\x1a\n"));
  // \picwgoal300 scaled by \picscalex50 gives 150; the height has no scale, so it stays at 600.
  EXPECT_EQ(runs[1].picture->goal_width, 150);
  EXPECT_EQ(runs[1].picture->goal_height, 600);
  ASSERT_TRUE(runs[3].picture);
  EXPECT_EQ(runs[3].picture->kind, RichPicture::Kind::Jpeg);
  // With no goal size, \picw4 pixels become 4 × 1440 / 96 = 60 twips.
  EXPECT_EQ(runs[3].picture->goal_width, 60);  // pixels at 96 per inch
}

// A picture's shape properties are read as such, never as its data: the description of a
// picture without data (a placeholder) keeps it in the document.
TEST(RtfReader, PicturePropertiesGiveTheDescription) {
  const RichDocument doc = Read(
      "{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal300{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv "
      "Logo\\'e9}}"
      "{\\sp{\\sn fake}{\\sv 0badf00d}}}{\\*\\blipuid abcdef}89504e47}"
      "b{\\pict\\picw160\\pich40{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv GIF \\u8220?x\\u8221? picture}}}}"
      "c{\\pict\\picw10\\pich10}d}");
  const std::vector<TextRun>& runs = FirstRuns(doc);
  // The runs are "a", a picture, "b", a picture and "cd"; the dropped third picture lets "c" and
  // "d" merge.
  ASSERT_EQ(runs.size(), 5u);
  ASSERT_TRUE(runs[1].picture && runs[3].picture);
  // The "fake" property's hex value and the \blipuid group are not taken as picture data; only the
  // trailing hex is.
  EXPECT_EQ(runs[1].picture->data, std::string("\x89PNG"));
  EXPECT_EQ(runs[1].picture->description, u"Logo\u00e9");
  EXPECT_EQ(runs[3].picture->kind, RichPicture::Kind::Other);
  EXPECT_EQ(runs[3].picture->description, u"GIF \u201cx\u201d picture");
  // No blip kind gives Kind::Other, and \picw160 at 15 twips per pixel gives 2400.
  EXPECT_EQ(runs[3].picture->goal_width, 2400);
  // A picture with neither data nor description is not kept.
  EXPECT_EQ(runs[4].text, u"cd");
}

TEST(RtfReader, RefusesTextThatIsNotRtf) {
  std::string error;
  // Input must start with the RTF group; text before it is enough to refuse.
  EXPECT_FALSE(ReadRtf("Hello {\\rtf1 x}", &error).has_value());
  EXPECT_NE(error.find("not an RTF"), std::string::npos);
  // The error argument may be left out.
  EXPECT_FALSE(ReadRtf("").has_value());
}

TEST(RtfReader, HostileInputGivesADocument) {
  struct Case {
    std::string name;
    std::string rtf;
    std::u16string text;  // expected text, when it is settled
    bool check_text;
  };
  // Case 11 is looked up by index below, so reordering the list breaks that check.
  std::vector<Case> cases = {
      {"deep nesting", "{\\rtf1 a" + std::string(200000, '{') + "x" + std::string(200000, '}') + "b}",
       u"ab\r", true},
      {"unterminated groups", "{\\rtf1 {\\b bold {\\i more", u"bold more\r", true},
      {"huge font size", "{\\rtf1\\fs999999999999 big}", u"big\r", true},
      {"bad hex", "{\\rtf1 a\\'zzb\\'4}", u"ab\r", true},
      {"hex at the end", "{\\rtf1 a\\'", u"a\r", true},
      {"backslash at the end", "{\\rtf1 a\\", u"a\r", true},
      {"huge \\bin", "{\\rtf1 a\\bin99999999999 xyz}", u"a\r", true},
      {"negative \\bin", "{\\rtf1 a\\bin-5 b}", u"ab\r", true},
      {"long control word", "{\\rtf1 " + std::string("\\") + std::string(100000, 'a') + " x}", u"x\r", true},
      {"long number", "{\\rtf1\\fs" + std::string(100000, '9') + " x}", u"x\r", true},
      {"stray closing braces", "{\\rtf1 a}}}}}", u"a\r", true},
      {"many cells",
       "{\\rtf1\\trowd" +
           [] {
             std::string s;
             for (int i = 0; i < 1000; ++i) s += "\\cellx" + std::to_string(i * 10) + " \\intbl c\\cell";
             return s;
           }() +
           "\\row}",
       u"", false},
      {"font table abuse",
       "{\\rtf1{\\fonttbl" + std::string(5000, ';') + "{\\f99999999999 " + std::string(10000, 'N') +
           ";}}\\f99999999999 x}",
       u"x\r", true},
      {"colour index out of range", "{\\rtf1{\\colortbl;}\\cf99\\highlight-5 x\\brdrcf77}", u"x\r", true},
      {"unknown code page", "{\\rtf1\\ansicpg99999 \\'e9}", u"\ufffd\r", true},
      {"cut DBCS pair", "{\\rtf1\\ansicpg932 \\'82}", u"\ufffd\r", true},
      {"\\u out of range", "{\\rtf1\\u999999999 \\u-999999999 x}", u"", false},
      {"picture garbage", "{\\rtf1{\\pict\\pngblip\\picwgoal-5\\picscalex0 zz1}x}", u"", false},
  };
  for (const Case& c : cases) {
    std::optional<RichDocument> doc = ReadRtf(c.rtf);
    ASSERT_TRUE(doc.has_value()) << c.name;
    // Where the text is not settled, only the document's existence and the length rule are
    // checked.
    if (c.check_text) {
      EXPECT_EQ(doc->GetText(), c.text) << c.name;
    }
    EXPECT_EQ(doc->Length(), doc->GetText().size()) << c.name;
  }
  std::optional<RichDocument> cells = ReadRtf(cases[11].rtf);
  ASSERT_TRUE(cells->Blocks().front().row.has_value());
  // The thousand \cellx entries are capped at 63 cells in the row.
  EXPECT_EQ(cells->Blocks().front().row->cells.size(), 63u);
}

}  // namespace
}  // namespace ostrel
