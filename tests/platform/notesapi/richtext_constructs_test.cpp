// The constructs of real Notes rich text: links to Notes documents, lists, code that is never
// text, hidden paragraphs, sections, rules, measured tables, pictures of every format and
// embedded objects, through the plain text, both RTF exports and the rich edit reader.
#include <gtest/gtest.h>

#include <regex>

#include "platform/notesapi/base64.h"
#include "platform/notesapi/notes_bitmap.h"
#include "platform/notesapi/richtext_placeholders.h"
#include "platform/os/text.h"
#include "platform/richedit/rtf_reader.h"
#include "richtext_fixture.h"

namespace ostrel::test {
namespace {

// A 2 x 1 GIF (red, blue) and a 2 x 1 BMP (red, green), written by hand.
constexpr const char* kGif = "R0lGODlhAgABAIAAAP8AAAAA/ywAAAAAAgABAAACAkQKADs=";
constexpr const char* kBmp =
    "Qk0+AAAAAAAAADYAAAAoAAAAAgAAAAEAAAABABgAAAAAAAgAAAATCwAAEwsAAAAAAAAAAAAAAAD/AP8AAAA=";
constexpr const char* kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

std::string Rich(const std::string& body) { return "<richtext>" + body + "</richtext>"; }

// EXPECT rather than ASSERT because gtest's ASSERT macros need a void function, so a failed call
// is recorded and the test goes on.
std::string Plain(const LNRichText& rt) {
  LNString text;
  EXPECT_EQ(rt.GetText(&text), LNNOERROR);
  return text.GetBuf();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Counts matches that do not overlap by resuming after each one, so "aaaa" holds "aa" twice.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The text and link target of every run of a document read back from RTF.
std::vector<std::pair<std::u16string, std::u16string>> LinkedRuns(const RichDocument& doc) {
  std::vector<std::pair<std::u16string, std::u16string>> runs;
  for (const Block& b : doc.Blocks())
    for (const TextRun& run : b.paragraph.runs)
      if (!run.format.link.empty()) runs.emplace_back(run.text, run.format.link);
  return runs;
}

TEST_F(RichTextTest, NotesLinksPrintTheirDescriptionAndNotesUrlAsLinks) {
  struct Case {
    const char* markup;
    const char* text;  // in the plain text
    const char* url;
  };
  const Case cases[] = {
      {"<doclink server='CN=Mail01/O=Acme' database='85257B6A:005E3F2B' "
       "view='0A1B2C3D4E5F60718293A4B5C6D7E8F9'"
       " document='F9E8D7C6B5A4938271605F4E3D2C1B0A' description='Budget 2014'/>",
       "Budget 2014 "
       "(notes://Mail01/85257B6A005E3F2B/0A1B2C3D4E5F60718293A4B5C6D7E8F9/F9E8D7C6B5A4938271605F4E3D2C1B0A)",
       "notes://Mail01/85257B6A005E3F2B/0A1B2C3D4E5F60718293A4B5C6D7E8F9/F9E8D7C6B5A4938271605F4E3D2C1B0A"},
      {"<doclink database='85257B6A005E3F2B' view='0A1B' document='F9E8'/>",
       "Link to a Notes document (notes:///85257B6A005E3F2B/0A1B/F9E8)",
       "notes:///85257B6A005E3F2B/0A1B/F9E8"},
      {"<viewlink server='CN=Hub Two/O=Acme' database='85257B6A005E3F2B' view='0A1B'/>",
       "Link to a Notes view (notes://Hub%20Two/85257B6A005E3F2B/0A1B)",
       "notes://Hub%20Two/85257B6A005E3F2B/0A1B"},
      {"<databaselink database='85257B6A005E3F2B' description='Team room'/>",
       "Team room (notes:///85257B6A005E3F2B)", "notes:///85257B6A005E3F2B"},
      // A link hotspot shows its own text; a server name cannot break out of the URL.
      {"<doclink server='x\"/../y' database='85257B6A005E3F2B' view='0A1B' document='F9E8'>"
       "<run><font style='bold'/>the minutes</run></doclink>",
       "the minutes (notes://x%22/85257B6A005E3F2B/0A1B/F9E8)", "notes://x%22/85257B6A005E3F2B/0A1B/F9E8"},
      {"<urllink href='notes://Mail01/85257B6A005E3F2B/0/F9E8'>open it</urllink>",
       "open it (notes://Mail01/85257B6A005E3F2B/0/F9E8)", "notes://Mail01/85257B6A005E3F2B/0/F9E8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    LNRichText rt = Body(Rich(std::string("<par>See ") + c.markup + " now</par>"));
    // The plain text prints the shown text followed by the URL in parentheses.
    EXPECT_EQ(Plain(rt), std::string("See ") + c.text + " now");
    const std::string rtf = Export(rt, true);
    EXPECT_EQ(RtfProblem(rtf), "");
    // In the filter export the link becomes a HYPERLINK field with the URL in quotes.
    EXPECT_NE(rtf.find(std::string("HYPERLINK \"") + c.url + "\""), std::string::npos) << rtf;
    const auto doc = ReadRtf(rtf);
    ASSERT_TRUE(doc);
    std::u16string linked;
    for (const auto& [text, link] : LinkedRuns(*doc)) {
      EXPECT_EQ(link, Utf8ToUtf16(c.url));
      linked += text;
    }
    // The whole text of the link, description and URL, is the link; "See" and "now" are not.
    EXPECT_EQ(" " + Utf16ToUtf8(linked) + " ", std::string(" ") + c.text + " ");
  }
}

TEST_F(RichTextTest, ListsCountTheirItemsAndIndentThem) {
  const std::string dxl = Rich(
      "<pardef id='1' list='number' leftmargin='1.5in'/><pardef id='2' list='alphalower' leftmargin='2in'/>"
      "<pardef id='3' list='bullet'/><pardef id='4' list='romanupper'/><pardef id='5'/>"
      "<pardef id='6' list='square'/><pardef id='7' list='uncheck'/><pardef id='8' list='check'/>"
      "<par def='1'>one</par><par def='1'>two</par><par def='2'>two a</par><par def='2'>two b</par>"
      "<par def='1'>three</par><par def='5'>between</par><par def='1'>again</par>"
      "<par def='3'>dot</par><par def='4'>first</par><par def='4'>second</par><par def='4'>third</par>"
      "<par def='4'>fourth</par><par def='6'>sq</par><par def='7'>todo</par><par def='8'>done</par>");
  LNRichText rt = Body(dxl);
  // The paragraph without a list (def 5) ends the numbering, so "again" starts at 1. The nested
  // alphabetic items count on their own, and the outer count goes on with 3.
  EXPECT_EQ(Plain(rt),
            "1. one\r\n2. two\r\na. two a\r\nb. two b\r\n3. three\r\nbetween\r\n1. again\r\n"
            "\xE2\x80\xA2 dot\r\nI. first\r\nII. second\r\nIII. third\r\nIV. fourth\r\n"
            "\xE2\x96\xAA sq\r\n\xE2\x98\x90 todo\r\n\xE2\x98\x91 done");
  for (bool filter : {false, true}) {
    SCOPED_TRACE(filter ? "filter export" : "own export");
    const std::string rtf = Export(rt, filter);
    EXPECT_EQ(RtfProblem(rtf), "");
    // 1.5in from the page's edge is half an inch in from the text margin, the label hanging.
    EXPECT_NE(rtf.find("\\li720\\fi-360 {\\plain"), std::string::npos) << rtf;
    // The label closes its own group, and a tab separates it from the item text.
    EXPECT_NE(rtf.find("1.}\\tab {"), std::string::npos);
    const auto doc = ReadRtf(rtf);
    ASSERT_TRUE(doc);
    const std::u16string text = doc->GetText();
    for (const char16_t* item :
         {u"1.\tone\r", u"a.\ttwo a\r", u"3.\tthree\r", u"between\r", u"IV.\tfourth\r", u"\u2610\ttodo\r"})
      EXPECT_NE(text.find(item), std::u16string::npos) << Utf16ToUtf8(item);
    const ParaFormat& nested = doc->Blocks()[2].paragraph.format;
    // 2in minus the 1in (1440-twip) margin gives 1440. The list at 1.5in gives 2160 - 1440 = 720,
    // matching the \li720 above.
    EXPECT_EQ(nested.left_indent, 1440);
    EXPECT_EQ(nested.first_indent, -360);
    // Block 5 is "between", the paragraph without a list, so it has no indent.
    EXPECT_EQ(doc->Blocks()[5].paragraph.format.left_indent, 0);
  }
}

TEST_F(RichTextTest, CodeAndHiddenParagraphsAreNeverText) {
  const std::string dxl = Rich(
      "<pardef id='1'><code event='hidewhen'><formula>@IsNewDoc</formula></code></pardef>"
      "<pardef id='2' hide='print'/><pardef id='3' hide='notes web'/><pardef id='4' hide='web'/>"
      "<par def='1'>Total: <computedtext><code "
      "event='value'><formula>@Sum(Price)</formula></code></computedtext>"
      " <button width='1in'><code event='click'><formula>@Command([FileSave])</formula></code>Save "
      "it</button>"
      " <actionhotspot hotspotstyle='none'><code event='click'><lotusscript>Sub Click\nMsgbox 1\nEnd Sub"
      "</lotusscript></code>Click here</actionhotspot>"
      " <popup show='onclick'><popuptext>secret tip</popuptext>hover me</popup>"
      " <javascript>alert(1)</javascript></par>"
      "<par def='2'>not printed</par><par def='3'>not for Notes</par><par def='4'>web only hidden</par>"
      "<section><sectiontitle><font style='italic'/>Details</sectiontitle><par>inside</par></section>"
      "<par>data <picture width='4px' height='4px'><cgm>Q0dNREFUQQ==</cgm></picture><gif>R0lGODlh</gif> "
      "end</par>");
  LNRichText rt = Body(dxl);
  EXPECT_EQ(Plain(rt),
            "Total:  Save it Click here hover me \r\nweb only hidden\r\nDetails\r\ninside\r\ndata  end");
  const std::string rtf = Export(rt, true);
  // Code text, hidden paragraphs and base64 picture data are all searched for in the filter
  // export, and none may appear.
  for (const char* code : {"@Sum", "@Command", "Msgbox", "secret", "alert", "not printed", "not for Notes",
                           "IsNewDoc", "R0lGODlh", "Q0dN"})
    EXPECT_EQ(rtf.find(code), std::string::npos) << code;
  // In markup that is not well-formed, code left open ends with its paragraph.
  LNRichText damaged = Body("<richtext><par>a <code><formula>@Now</par><par>kept</par><par>b</richtext>");
  // The open code swallows "@Now" up to its paragraph's end, and the unclosed last paragraph is
  // still read.
  EXPECT_EQ(Plain(damaged), "a \r\nkept\r\nb");
  // The section's title is a bold paragraph of its own.
  EXPECT_TRUE(std::regex_search(rtf, std::regex(R"(\\b\\i [^}]*Details)"))) << rtf;
}

TEST_F(RichTextTest, RulesAndMeasuredTablesPrintAsTheMarkupSays) {
  const std::string dxl = Rich(
      "<par>above<horizrule width='50%' height='3px' color='red'/>below</par>"
      "<table widthtype='fixedleft'><tablecolumn width='1.5in'/><tablecolumn width='2.5cm'/>"
      "<tablerow><tablecell borderwidth='0px 2px 1px "
      "0px'><par>A</par></tablecell><tablecell><par>B</par></tablecell>"
      "</tablerow></table>"
      "<table widthtype='fitmargins' cellbordertype='none'><tablecolumn width='1in'/><tablecolumn "
      "width='3in'/>"
      "<tablerow><tablecell><par>C</par></tablecell><tablecell><par>D</par></tablecell></tablerow></table>"
      "<table><tablecolumn width='25%'/><tablecolumn width='75%'/>"
      "<tablerow><tablecell><par>E</par></tablecell><tablecell><par>F</par></tablecell></tablerow></table>");
  LNRichText rt = Body(dxl);
  // The rule breaks "above" and "below" onto lines of their own.
  EXPECT_EQ(Plain(rt), "above\r\nbelow\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF");
  const std::string rtf = Export(rt, true);
  EXPECT_EQ(RtfProblem(rtf), "");
  const auto doc = ReadRtf(rtf);
  ASSERT_TRUE(doc);
  std::vector<const TableRow*> rows;
  for (const Block& b : doc->Blocks())
    if (b.row) rows.push_back(&*b.row);
  // One row for the rule and one for each of the three tables.
  ASSERT_EQ(rows.size(), 4u);
  // The rule: an empty row half the text width, its top border 3px thick and red.
  ASSERT_EQ(rows[0]->cells.size(), 1u);
  // Half of the 9360-twip text width is 4680, and 3px at 15 twips a pixel is 45.
  EXPECT_EQ(rows[0]->cells[0].right_edge, 4680);
  EXPECT_EQ(rows[0]->cells[0].top.width, 45);
  EXPECT_EQ(rows[0]->cells[0].top.color, (RichColor{255, 0, 0}));
  EXPECT_EQ(rows[0]->cells[0].bottom.width, 0);
  EXPECT_NE(doc->GetText().find(u"above\r"), std::u16string::npos);
  struct Expected {
    int edges[2];
    int a_borders[4];  // top, right, bottom, left of the first cell
  };
  // Worked example: 1.5in is 2160 twips, and 2.5cm is 2.5 / 2.54 x 1440 ≈ 1417, so the second cell
  // ends at 3577. Widths of 1in and 3in fitted to 9360 in the ratio 1:3 give 2340 and 9360, as do
  // 25% and 75%. A borderwidth of '0px 2px 1px 0px' is top, right, bottom, left, giving 0, 30, 15
  // and 0 twips.
  const Expected expected[] = {
      {{2160, 3577}, {0, 30, 15, 0}},    // fixed widths as given; the cell's own borders
      {{2340, 9360}, {0, 0, 0, 0}},      // fitted to the margins in proportion; no borders
      {{2340, 9360}, {10, 10, 10, 10}},  // percentages of the text width; default borders
  };
  for (std::size_t t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const TableRow& row = *rows[t + 1];
    ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_EQ(row.cells[0].right_edge, expected[t].edges[0]);
    EXPECT_EQ(row.cells[1].right_edge, expected[t].edges[1]);
    const Cell& a = row.cells[0];
    EXPECT_EQ(a.top.width, expected[t].a_borders[0]);
    EXPECT_EQ(a.right.width, expected[t].a_borders[1]);
    EXPECT_EQ(a.bottom.width, expected[t].a_borders[2]);
    EXPECT_EQ(a.left.width, expected[t].a_borders[3]);
  }
}

// Merged cells keep the grid: a cell spanning columns ends where its last column does, and the
// rows below a cell spanning rows keep an empty cell in its place.
TEST_F(RichTextTest, MergedCellsKeepTheOtherCellsInTheirColumns) {
  LNRichText rt =
      Body(Rich("<table widthtype='fixedleft'><tablecolumn width='1in'/><tablecolumn width='1in'/>"
                "<tablecolumn width='1in'/>"
                "<tablerow><tablecell rowspan='2'><par>A</par></tablecell><tablecell><par>B</par></tablecell>"
                "<tablecell><par>C</par></tablecell></tablerow>"
                "<tablerow><tablecell><par>D</par></tablecell><tablecell><par>E</par></tablecell></tablerow>"
                "<tablerow><tablecell columnspan='2'><par>South total</par></tablecell>"
                "<tablecell><par>F</par></tablecell></tablerow>"
                "<tablerow><tablecell><par>G</par></tablecell><tablecell columnspan='2' rowspan='2'>"
                "<par>H</par></tablecell></tablerow>"
                "<tablerow><tablecell><par>I</par></tablecell></tablerow></table>"));
  EXPECT_EQ(Plain(rt), "A\r\nB\r\nC\r\nD\r\nE\r\nSouth total\r\nF\r\nG\r\nH\r\nI");
  const auto doc = ReadRtf(Export(rt, true));
  ASSERT_TRUE(doc);
  std::vector<const TableRow*> rows;
  for (const Block& b : doc->Blocks())
    if (b.row) rows.push_back(&*b.row);
  // Each of the five rows in the markup stays one row in the RTF.
  ASSERT_EQ(rows.size(), 5u);
  struct Expected {
    std::vector<int> edges;
    std::vector<std::size_t> text_lengths;
  };
  // Right edges are multiples of the 1440-twip columns. Text lengths are in characters: 11 for
  // "South total", and 0 for a cell that only keeps a spanned column free.
  const Expected expected[] = {
      {{1440, 2880, 4320}, {1, 1, 1}}, {{1440, 2880, 4320}, {0, 1, 1}},  // A's column kept empty
      {{2880, 4320}, {11, 1}},                                           // "South total" over two columns
      {{1440, 4320}, {1, 1}},          {{1440, 4320}, {1, 0}},           // H's two columns kept empty
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    ASSERT_EQ(rows[r]->cells.size(), expected[r].edges.size());
    for (std::size_t c = 0; c < rows[r]->cells.size(); ++c) {
      EXPECT_EQ(rows[r]->cells[c].right_edge, expected[r].edges[c]) << c;
      // Every cell, even a placeholder, is expected to hold at least one paragraph, which front()
      // relies on.
      EXPECT_EQ(rows[r]->cells[c].paragraphs.front().TextLength(), expected[r].text_lengths[c]) << c;
    }
  }
}

// Bitmap records of Notes rich text: a header, a colour table and one segment.
std::string Record(unsigned kind, const std::string& body) {
  // Each record is the kind byte, a zero byte, a four-byte little-endian length that counts the
  // six header bytes, then the body, padded to an even size. The segment below is 8 + 4 + 5 = 17
  // bytes, so its length is 23 and one padding byte brings it to 24.
  std::string r;
  const std::size_t length = body.size() + 6;
  r += static_cast<char>(kind);
  r += '\0';
  for (int i = 0; i < 4; ++i) r += static_cast<char>((length >> (8 * i)) & 255);
  r += body;
  if (r.size() % 2) r += '\0';
  return r;
}

std::string Words(std::initializer_list<unsigned> words) {
  // Each value becomes two bytes, low byte first; only its low 16 bits are kept.
  std::string out;
  for (unsigned w : words) {
    out += static_cast<char>(w & 255);
    out += static_cast<char>(w >> 8);
  }
  return out;
}

// A 2 x 2 8-bit bitmap: row one raw (colours 0, 1), row two colour 1 repeated.
std::string NotesBitmapRecords(const std::string& data) {
  const std::string header = Words({2, 2, 0, 0, 1, 0, 0, 0, /*width*/ 2, /*height*/ 2, 8, 1, 8, 1, 2, 0});
  // Two colours of three bytes each: index 0 is 10 20 30 and index 1 is F0 E0 D0, as the expected
  // pixels below show.
  const std::string colors("\x10\x20\x30\xF0\xE0\xD0", 6);
  // Eight zero bytes, then the value 2 and the data length as 16-bit words, then the data.
  const std::string segment = std::string(8, '\0') + Words({2, static_cast<unsigned>(data.size())}) + data;
  // The header, colour-table and segment records, in that order.
  return Record(149, header) + Record(151, colors) + Record(150, segment);
}

TEST(NotesBitmapTest, DecodesRunsAndRawPixelsThroughTheColourTable) {
  lnapi::NotesBitmap bitmap;
  ASSERT_TRUE(lnapi::DecodeNotesBitmap(NotesBitmapRecords(std::string("\x02\x00\x01\xC2\x01", 5)), &bitmap));
  EXPECT_EQ(bitmap.width, 2);
  EXPECT_EQ(bitmap.height, 2);
  // Three bytes per pixel, row by row: colour 0 then colour 1, then colour 1 twice.
  const std::vector<unsigned char> expected = {0x10, 0x20, 0x30, 0xF0, 0xE0, 0xD0,
                                               0xF0, 0xE0, 0xD0, 0xF0, 0xE0, 0xD0};
  EXPECT_EQ(bitmap.rgb, expected);
  // Damaged data: a run past the line's end, too few lines, a pattern-table run, a raw run
  // cut short.
  for (const std::string& data : {std::string("\x02\x00\x01\xC3\x01", 5), std::string("\x02\x00\x01", 3),
                                  std::string("\x02\x00\x01\x40\x02\x00", 6), std::string("\x05\x00", 2)}) {
    EXPECT_FALSE(lnapi::DecodeNotesBitmap(NotesBitmapRecords(data), &bitmap));
  }
  // Empty input holds no records and is refused.
  EXPECT_FALSE(lnapi::DecodeNotesBitmap("", &bitmap));
}

TEST_F(RichTextTest, PicturesOfEveryFormatAreDrawnAndTheOthersNamed) {
  const std::string bitmap = lnapi::EncodeBase64(NotesBitmapRecords(std::string("\x02\x00\x01\xC2\x01", 5)));
  const std::string dxl =
      Rich(std::string("<par>") + "<picture><gif>" + kGif +
           "</gif></picture>"
           "<picture width='20px' height='10px'><bmp>" +
           kBmp +
           "</bmp></picture>"
           "<picture><notesbitmap>" +
           bitmap +
           "</notesbitmap></picture>"
           "<picture><png>" +
           kPng +
           "</png></picture>"
           "<picture width='30px' height='12px'><gif>R0lGODlhAAAA</gif></picture>"
           "<picture><cgm>Q0dN</cgm></picture>"
           "<attachmentref name='a.txt'><picture><notesbitmap>AAAA</notesbitmap></picture>"
           "</attachmentref>"
           "</par>");
  LNRichText rt = Body(dxl);
  // The two pictures not drawn are the fifth, whose GIF data the export cannot draw, and the CGM.
  // The attachment's icon is not counted.
  EXPECT_EQ(lnapi::PicturesNotShown(rt), 2);
  EXPECT_EQ(lnapi::ObjectsNotShown(rt), 0);
  const std::string rtf = Export(rt, true);
  EXPECT_EQ(RtfProblem(rtf), "");
  // Every drawable format, the Notes bitmap included, is written as PNG.
  EXPECT_EQ(Count(rtf, "\\pngblip"), 4u);
  // GIF and Notes bitmap at their own size, BMP at the size the markup gives.
  EXPECT_NE(rtf.find("\\pngblip\\picw2\\pich1\\"), std::string::npos);
  EXPECT_NE(rtf.find("\\pngblip\\picw20\\pich10\\"), std::string::npos);
  // The Notes bitmap's 2 x 2 size comes from its own header.
  EXPECT_NE(rtf.find("\\pngblip\\picw2\\pich2\\"), std::string::npos);
  const auto doc = ReadRtf(rtf);
  ASSERT_TRUE(doc);
  std::vector<const RichPicture*> pictures;
  for (const TextRun& run : doc->Blocks()[0].paragraph.runs)
    if (run.picture) pictures.push_back(run.picture.get());
  // The attachment's icon adds no picture run, which leaves six.
  ASSERT_EQ(pictures.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pictures[static_cast<std::size_t>(i)]->kind, RichPicture::Kind::Png);
  // Pictures that cannot be drawn stay as placeholders naming their format. A goal_width of 450 is
  // the markup's 30px at 15 twips a pixel.
  EXPECT_EQ(pictures[4]->kind, RichPicture::Kind::Other);
  EXPECT_EQ(pictures[4]->description, u"GIF picture");
  EXPECT_EQ(pictures[4]->goal_width, 450);
  EXPECT_EQ(pictures[5]->description, u"CGM picture");
  // An attachment's icon that cannot be shown needs no placeholder: the name stands for it.
  EXPECT_NE(rtf.find("[a.txt]"), std::string::npos);
}

TEST_F(RichTextTest, EmbeddedObjectsShowTheirPreviewOrTheirClass) {
  const std::string dxl =
      Rich(std::string("<par>") +
           "<objectref class='Excel.Sheet.8' name='EXT1'><picture width='40px' height='20px'><gif>" + kGif +
           "</gif></picture></objectref>"
           "<objectref class='Word.Document.8' name='EXT2'/>"
           "<objectref class='Paint.Picture' name='EXT3'><picture><gif>broken</gif></picture>"
           "</objectref></par>");
  LNRichText rt = Body(dxl);
  // The Word object has no picture and the Paint object's picture cannot be drawn, so both are
  // counted and named by their class. The Excel object shows its preview instead.
  EXPECT_EQ(lnapi::ObjectsNotShown(rt), 2);
  EXPECT_EQ(lnapi::PicturesNotShown(rt), 0);
  const std::string rtf = Export(rt, true);
  // The preview is drawn at the 40 x 20 pixels its markup gives.
  EXPECT_EQ(Count(rtf, "\\pngblip\\picw40\\pich20"), 1u);
  EXPECT_NE(rtf.find("{\\sv Word.Document.8 object}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\sv Paint.Picture object}"), std::string::npos);
  // The undrawable picture data never reaches the RTF.
  EXPECT_EQ(rtf.find("broken"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::test
