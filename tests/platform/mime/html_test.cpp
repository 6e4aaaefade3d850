// HTML bodies: the formatting, structure and safety of the markup written for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mime_test_support.h"
#include "platform/mime/html_parse.h"
#include "platform/mime/mime_message.h"

using namespace mime_test;

namespace {

// Markup wraps the HTML in a one-part UTF-8 text/html message and keeps only the rich-text markup
// of the conversion.
std::string Markup(const std::string& html) {
  return mime::ConvertMessage(MessageWith("text/html; charset=utf-8", html)).richtext;
}

// Only spaces are trimmed, not tabs or line ends. For an all-space string find_first_not_of gives
// npos and the first erase empties it. find_last_not_of then gives npos, and npos + 1 wraps to 0,
// so the second erase is a no-op.
std::string Trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The first text inline whose text is text (spaces around it aside).
const lnapi::RichInline* FindText(const lnapi::RichDocument& doc, const std::string& text) {
  // The block's own paragraph is searched before the paragraphs of its table cells, so for
  // repeated text the first match in that order wins.
  for (const auto& block : doc.blocks) {
    std::vector<const lnapi::RichParagraph*> paragraphs{&block.paragraph};
    for (const auto& row : block.rows)
      for (const auto& cell : row.cells)
        for (const auto& p : cell.paragraphs) paragraphs.push_back(&p);
    for (const auto* p : paragraphs)
      for (const auto& in : p->inlines)
        if (in.kind == lnapi::RichInline::Kind::Text && Trimmed(in.text) == text) return &in;
  }
  // No match gives nullptr, which every caller stops on with ASSERT_NE before dereferencing.
  return nullptr;
}

// Each expectation pairs one run's text with the style it must end up with. The font-size 16px
// becomes 24 half points, <font size="5"> becomes 36, and an h2 heading is bold at 30. The
// shorthand #00f expands to 0x0000FF, and only the first family of a font face list is kept.
// font-weight: normal on <strong> cancels its bold.
TEST(Html, RunsCarryTheirFormatting) {
  const lnapi::RichDocument doc =
      Parsed(Markup("<p>a <b>bold</b> <i>slanted</i> <u>under</u> <strike>gone</strike> "
                    "<span style=\"color: rgb(255, 0, 0); font-weight: 700; font-size: 16px\">red</span> "
                    "<font face=\"Georgia, serif\" size=\"5\" color=\"#00f\">old</font> "
                    "<strong style=\"font-weight: normal\">plain</strong></p><h2>Title</h2>"));
  struct Expect {
    const char* text;
    bool bold, italic, underline, strike;
    int half_points;
    std::uint32_t color;  // 0: none
    const char* font;
  };
  for (const Expect& e : {Expect{"bold", true, false, false, false, 0, 0, ""},
                          Expect{"slanted", false, true, false, false, 0, 0, ""},
                          Expect{"under", false, false, true, false, 0, 0, ""},
                          Expect{"gone", false, false, false, true, 0, 0, ""},
                          Expect{"red", true, false, false, false, 24, 0xFF0000, ""},
                          Expect{"old", false, false, false, false, 36, 0x0000FF, "Georgia"},
                          Expect{"plain", false, false, false, false, 0, 0, ""},
                          Expect{"Title", true, false, false, false, 30, 0, ""}}) {
    const lnapi::RichInline* in = FindText(doc, e.text);
    ASSERT_NE(in, nullptr) << e.text;
    EXPECT_EQ(in->style.bold, e.bold) << e.text;
    EXPECT_EQ(in->style.italic, e.italic) << e.text;
    EXPECT_EQ(in->style.underline, e.underline) << e.text;
    EXPECT_EQ(in->style.strike, e.strike) << e.text;
    EXPECT_EQ(in->style.halfPoints, e.half_points) << e.text;
    // hasColor is expected exactly when a nonzero color is listed, and the color value itself is
    // compared only then.
    EXPECT_EQ(in->style.hasColor, e.color != 0) << e.text;
    if (e.color) {
      EXPECT_EQ(in->style.color, e.color) << e.text;
    }
    EXPECT_EQ(in->style.font, e.font) << e.text;
  }
}

// Each list and the blockquote get their own paragraph definition with a rising id. The top-level
// lists sit at 1.5in and the nested bullet list at 2.0in. The list style comes from the type
// attribute or from list-style-type.
TEST(Html, ListsGetNumberedAndBulletedParagraphDefinitions) {
  const std::string markup = Markup(
      "<ol><li>one</li><li>two<ul><li>inner</li></ul></li></ol><ol type=\"a\"><li>alpha</li></ol>"
      "<ol style=\"list-style-type: upper-roman\"><li>roman</li></ol><blockquote><p>quote</p></blockquote>");
  // The list labels are part of the text, as the lists print them.
  EXPECT_EQ(PlainText(markup), "1. one\n2. two\n\u2022 inner\na. alpha\nI. roman\nquote");
  // Each list has a definition of its own, so that numbering starts again at 1.
  EXPECT_TRUE(Contains(markup, "<pardef id='1' leftmargin='1.5000in' list='number'/><par def='1'>one</par>"));
  // The second item reuses def 1 because it is in the same list as "one". The paragraph definition
  // is written only once, before the list's first paragraph.
  EXPECT_TRUE(Contains(markup, "<par def='1'>two</par>"));
  EXPECT_TRUE(Contains(markup, "leftmargin='2.0000in' list='bullet'/><par def='2'>inner</par>"));
  EXPECT_TRUE(Contains(markup, "list='alphalower'/><par def='3'>alpha</par>"));
  EXPECT_TRUE(Contains(markup, "list='romanupper'/><par def='4'>roman</par>"));
  // A blockquote is indented like a list but carries no list attribute, so it gets no label in the
  // plain text.
  EXPECT_TRUE(Contains(markup, "<pardef id='5' leftmargin='1.5000in'/><par def='5'>quote</par>"));
}

TEST(Html, TablesKeepSpansBordersAndWidths) {
  const std::string markup = Markup(
      "<table border=\"2\"><tr><td width=\"25%\">a</td><td colspan=\"2\">b</td></tr>"
      "<tr><td rowspan=\"2\">c</td><td>d</td><td style=\"border: "
      "none\">e</td></tr><tr><td>f</td><td>g</td></tr>"
      "</table><table><tr><td>plain</td></tr></table>");
  // The first column takes the 25% of its width attribute, and the remaining 75% is split over the
  // other two columns as 37% and 38%, summing to 100. border="2" becomes borderwidth 2px on each
  // cell.
  EXPECT_TRUE(Contains(markup,
                       "<table widthtype='fitmargins'><tablecolumn width='25%'/><tablecolumn width='37%'/>"
                       "<tablecolumn width='38%'/><tablerow><tablecell borderwidth='2px'>"));
  EXPECT_TRUE(Contains(markup, "<tablecell columnspan='2' borderwidth='2px'>"));
  EXPECT_TRUE(Contains(markup, "<tablecell rowspan='2' borderwidth='2px'>"));
  // An inline style of border: none overrides the table's border for that cell only. A table
  // without a border attribute gets 0px cells.
  EXPECT_TRUE(Contains(markup, "<tablecell borderwidth='0px'><par def='1'>e</par>"));
  EXPECT_TRUE(Contains(markup, "<tablecell borderwidth='0px'><par def='1'>plain</par>"));
  // Besides the markup, the parsed model must show the spans: cell b carries columnSpan 2, and the
  // second row still has three cells.
  const lnapi::RichDocument doc = Parsed(markup);
  ASSERT_GE(doc.blocks.size(), 2u);
  ASSERT_TRUE(doc.blocks[0].isTable);
  ASSERT_EQ(doc.blocks[0].rows.size(), 3u);
  EXPECT_EQ(doc.blocks[0].rows[0].cells[1].columnSpan, 2);
  EXPECT_EQ(doc.blocks[0].rows[1].cells.size(), 3u);
  // The last row keeps an empty cell below "c", which spans two rows, so f and g stay in the
  // columns of d and e.
  ASSERT_EQ(doc.blocks[0].rows[2].cells.size(), 3u);
  // The placeholder cell below a rowspan has no paragraphs at all, not one empty paragraph.
  EXPECT_TRUE(doc.blocks[0].rows[2].cells[0].paragraphs.empty());
  EXPECT_EQ(doc.blocks[0].rows[2].cells[1].paragraphs[0].inlines[0].text, "f");
  EXPECT_EQ(doc.blocks[0].rows[2].cells[2].paragraphs[0].inlines[0].text, "g");
}

// The link target is trimmed of surrounding spaces and &amp; is decoded. https and mailto targets
// are kept. javascript:, file: and data: targets leave the link empty while the link text itself
// stays.
TEST(Html, LinksKeepSafeTargetsOnly) {
  const lnapi::RichDocument doc = Parsed(Markup(
      "<p><a href=\" https://example.com/a?x=1&amp;y='2' \">web</a></p><p><a "
      "href=\"mailto:bob@example.org\">mail</a>"
      "</p><p><a href=\"javascript:alert(1)\">script</a></p><p><a href=\"file:///etc/passwd\">file</a></p>"
      "<p><a href=\"data:text/html,hi\">data</a></p>"));
  for (const auto& [text, link] :
       {std::pair{"web", "https://example.com/a?x=1&y='2'"}, std::pair{"mail", "mailto:bob@example.org"},
        std::pair{"script", ""}, std::pair{"file", ""}, std::pair{"data", ""}}) {
    const lnapi::RichInline* in = FindText(doc, text);
    ASSERT_NE(in, nullptr) << text;
    EXPECT_EQ(in->link, link) << text;
  }
}

// Inside a div, runs of spaces, tabs and line ends collapse to one space and the edges are
// trimmed. A pre block keeps its spaces and line break, is set in Courier New and writes its tab
// as <tab/>. Each <br> ends a line, so two in a row leave an empty line.
TEST(Html, WhiteSpaceCollapsesOutsidePreformattedText) {
  const std::string markup = Markup(
      "<div>\n  several   words\n\tacross lines  </div><pre>  kept   as\n\tit "
      "is</pre><p>a<br>b<br><br>c</p>");
  EXPECT_EQ(PlainText(markup), "several words across lines\n  kept   as\n\tit is\na\nb\n\nc");
  EXPECT_TRUE(Contains(markup, "name='Courier New'"));
  EXPECT_TRUE(Contains(markup, "<tab/>"));
}

// The rule gives <horizrule/> and shows as an empty line between "above" and "below". Script,
// style, SVG and object content leave no trace in the markup. The image keeps only its src, which
// names it in the text, and its event attribute is dropped.
TEST(Html, RulesAndHiddenContent) {
  const std::string markup = Markup(
      "<p>above</p><hr><p>below</p><script>var "
      "s='x';</script><style>.a{}</style><svg><text>vector</text></svg>"
      "<object data=\"x\">object text</object><img src=\"x.png\" onerror=\"alert(1)\">");
  EXPECT_TRUE(Contains(markup, "<horizrule/>"));
  EXPECT_EQ(PlainText(markup), "above\n\nbelow\n[picture: x.png]");
  for (const char* hidden : {"var s", ".a{}", "vector", "object text", "onerror", "alert"})
    EXPECT_FALSE(Contains(markup, hidden)) << hidden;
}

// A base64 data: PNG is drawn as a 1px by 1px picture whose data is kept as base64, while the
// protocol-relative image is only named. A picture that is named but not drawn does not add a
// not_whole reason.
TEST(Html, DataPicturesAreDrawnAndOthersNamed) {
  const std::string png =
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
  const mime::Conversion conv =
      mime::ConvertMessage(MessageWith("text/html", "<p><img src=\"data:image/png;base64," + png +
                                                        "\"><img src=\"//cdn.example/x.gif\"></p>"));
  EXPECT_TRUE(Contains(conv.richtext, "<picture width='1px' height='1px'><png>" + png.substr(0, 20)));
  EXPECT_EQ(PlainText(conv.richtext), "[picture: //cdn.example/x.gif]");
  EXPECT_TRUE(conv.not_whole.empty());
}

// Entities are decoded, and a bell, a NUL reference and the noncharacter U+FFFE each become
// U+FFFD. The C1 reference &#x85; is not replaced but becomes the other character given in the
// expected text.
TEST(Html, TextIsEscapedAndUnsafeCharactersDropped) {
  const std::string markup =
      Markup("<p>&lt;tag&gt; &amp; 'quote' \"dq\" bell\x07 nul&#0; c1&#x85; fffe&#xFFFE;</p>");
  EXPECT_EQ(PlainText(markup),
            "<tag> & 'quote' \"dq\" bell\xEF\xBF\xBD nul\xEF\xBF\xBD c1\xE2\x80\xA6 fffe\xEF\xBF\xBD");
}

// text/enriched goes through the same formatted path, so its <bold> becomes a bold run.
TEST(Html, EnrichedTextIsReadAsFormattedText) {
  const mime::Conversion conv =
      mime::ConvertMessage(MessageWith("text/enriched", "Some <bold>strong</bold> words.\n"));
  const lnapi::RichDocument doc = Parsed(conv.richtext);
  const lnapi::RichInline* in = FindText(doc, "strong");
  ASSERT_NE(in, nullptr) << conv.richtext;
  EXPECT_TRUE(in->style.bold);
}

// 2000 nested div/b pairs exceed a 64 KiB budget (64u << 10). The parse then returns false and
// never calls the callback. With 64 MiB (64u << 20) it succeeds and calls the callback once with a
// non-null document.
TEST(Html, ParserPastItsBudgetGivesUpAndTheTextIsReadWithoutIt) {
  std::string html;
  for (int i = 0; i < 2000; ++i) html += "<div><b>word " + std::to_string(i) + "</b></div>";
  int used = 0;
  EXPECT_FALSE(mime::ParseHtmlWithin(html, 64u << 10, [&](const GumboNode*) { ++used; }));
  EXPECT_EQ(used, 0);
  EXPECT_TRUE(mime::ParseHtmlWithin(html, 64u << 20, [&](const GumboNode* doc) { used += doc != nullptr; }));
  EXPECT_EQ(used, 1);

  // WriteTagFreeText is the path without the parser: tags are stripped and script content dropped.
  // Entities are decoded, a heading and <br> end lines, and a CR LF with the following spaces
  // collapses into one space.
  mime::MarkupWriter writer;
  mime::WriteTagFreeText("<h1>Title</h1><p>a &amp; <b>b</b>\r\n  c<br>d &lt;e&gt;<script>x</script></p>",
                         writer);
  EXPECT_EQ(PlainText(writer.Finish()), "Title\na & b c\nd <e>");
}

}  // namespace
