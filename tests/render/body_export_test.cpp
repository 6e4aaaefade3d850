#include "render/body_export.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"
#include "platform/notesapi/mime_items.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

const char kRich[] =
    "<richtext><par>Hello <font style='bold' color='red'>world</font></par>"
    "<par>Second line</par></richtext>";

std::string WithoutLineEnds(std::string s) {
  std::erase(s, '\r');
  std::erase(s, '\n');
  return s;
}

class BodyExportTest : public EngineTest {
 protected:
  ItemBody Export(const LNDocument& doc, SavingMode mode, bool preview = false) {
    engine_.SetSavingMode(mode);
    ItemBody body;
    body.rtfText = u"stale";
    result_ = ExportBody(EngineRenderContext(engine_), doc, body, preview);
    return body;
  }
  int result_ = -1;
};

TEST_F(BodyExportTest, RichBodyGivesPlainTextInEveryModeAndRtfInTheRtfModes) {
  const LNDocument doc = OpenNote(Note({RichTextItem("Body", kRich)}));
  const std::string scratch = BodyScratchPath();
  const struct {
    SavingMode mode;
    bool rtf;
    bool colours;  // only the filter export writes a colour table
  } cases[] = {
      {SavingMode::Text, false, false},
      {SavingMode::RtfLow, true, false},
      {SavingMode::RtfBest, true, true},
  };
  for (const auto& c : cases) {
    WriteFile(scratch, "left over");
    const ItemBody body = Export(doc, c.mode);
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(body.plainText, u"Hello world\r\nSecond line");
    EXPECT_EQ(body.isRtf, c.rtf ? 1 : 0);
    EXPECT_EQ(FileExists(scratch), c.rtf) << "the scratch file stays only after an export";
    if (!c.rtf) continue;
    const std::string file = ReadFile(scratch);
    EXPECT_EQ(N(body.rtfText), WithoutLineEnds(file));
    EXPECT_EQ(body.rtfText.rfind(u"{\\rtf1", 0), 0u);
    EXPECT_EQ(body.rtfText.find(u"\\colortbl") != std::u16string::npos, c.colours);
  }
}

TEST_F(BodyExportTest, BestModeFallsBackToTheApisOwnExport) {
  WriteIni("Directory=data\nDisableRTFFilter=1\n");
  const ItemBody body = Export(OpenNote(Note({RichTextItem("Body", kRich)})), SavingMode::RtfBest);
  EXPECT_EQ(body.isRtf, 1);
  EXPECT_EQ(body.rtfText.rfind(u"{\\rtf1", 0), 0u);
  EXPECT_EQ(body.rtfText.find(u"\\colortbl"), std::u16string::npos);
  EXPECT_NE(body.rtfText.find(u"world"), std::u16string::npos);
}

// Pictures and objects shown as placeholders are counted where pictures are drawn: in the best
// mode, not in the text mode (nor its preview) or the API's own export.
TEST_F(BodyExportTest, PlaceholdersAreCountedWherePicturesAreDrawn) {
  const LNDocument doc = OpenNote(Note({RichTextItem(
      "Body",
      "<richtext><par>a <picture><gif>R0lGODlhAAAA</gif></picture> <objectref class='Word.Document.8'/>"
      "<picture><cgm>Q0dN</cgm></picture></par></richtext>")}));
  const struct {
    SavingMode mode;
    bool preview;
    int pictures, objects;
  } cases[] = {
      {SavingMode::RtfBest, false, 2, 1},
      {SavingMode::Text, true, 0, 0},
      {SavingMode::Text, false, 0, 0},
      {SavingMode::RtfLow, false, 0, 0},
  };
  for (const auto& c : cases) {
    const ItemBody body = Export(doc, c.mode, c.preview);
    EXPECT_EQ(body.picturesNotShown, c.pictures);
    EXPECT_EQ(body.objectsNotShown, c.objects);
  }
}

TEST_F(BodyExportTest, ChoosesTheBodyItem) {
  const struct {
    std::vector<NsfItem> items;
    std::u16string plain;
    int rtf;  // in RtfLow mode
    bool damaged;
  } cases[] = {
      // A text body is plain text, never RTF.
      {{TextItem("Body", {"line one", "line two"})}, u"line one;line two", 0, false},
      // Rich "Comment" without "Body" (tasks, journal entries).
      {{RichTextItem("Comment", "<richtext><par>Note</par></richtext>")}, u"Note", 1, false},
      // Rich text wins over a text "Body".
      {{TextItem("Body", {"text"}), RichTextItem("Comment", "<richtext><par>Rich</par></richtext>")},
       u"Rich",
       1,
       false},
      {{TextItem("Comment", {"comment text"})}, u"comment text", 0, false},
      {{TextItem("Subject", {"no body"})}, u"", 0, false},
      // Rich text that is not well-formed, or plain text stored as rich text: what it holds,
      // read leniently, and marked damaged.
      {{RichTextItem("Body", "<richtext><par>unclosed <run>bold")}, u"unclosed bold", 1, true},
      {{RichTextItem("Body", "just plain text")}, u"just plain text", 1, true},
      // A body under a type that holds no body text: its value as text, marked damaged.
      {{NumberItem("Body", {"7", "8.5"})}, u"7;8.5", 0, true},
      {{DateItem("Comment", {"2009-01-02"})}, u"01/02/2009", 0, true},
      {{NsfItem{"Body", 0x0F10, {"opaque", "bytes"}}}, u"opaque;bytes", 0, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const ItemBody body = Export(OpenNote(Note(cases[i].items)), SavingMode::RtfLow);
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(body.plainText, cases[i].plain) << "case " << i;
    EXPECT_EQ(body.isRtf, cases[i].rtf) << "case " << i;
    EXPECT_EQ(body.damaged, cases[i].damaged) << "case " << i;
    if (!cases[i].rtf) {
      EXPECT_FALSE(FileExists(BodyScratchPath())) << "case " << i;
    }
  }
}

TEST_F(BodyExportTest, LongRichTextIsReadWhole) {
  std::string dxl = "<richtext>";
  std::u16string expected;
  for (int i = 0; i < 4000; ++i) {
    const std::string line = "Paragraph " + std::to_string(i) + " with some words \xC3\xA9\xE6\x97\xA5";
    dxl += "<par>" + line + "</par>";
    if (i) expected += u"\r\n";
    expected += W(line);
  }
  dxl += "</richtext>";
  ASSERT_GT(Utf16ToUtf8(expected).size(), 2u * LNRICHTEXT_MAX_READ);
  const ItemBody body = Export(OpenNote(Note({RichTextItem("Body", dxl)})), SavingMode::Text);
  EXPECT_EQ(body.plainText.size(), expected.size());
  EXPECT_EQ(body.plainText, expected);
}

// Internet mail kept as MIME parts is a rich-text body; a part that cannot be read leaves the
// rest of the message to be read (the part is named by the mailbox, not as a damaged body).
TEST_F(BodyExportTest, MimeMailBodyIsRichTextAndAnUnreadablePartLeavesTheRest) {
  const std::string message =
      "Subject: s\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
      "first part\r\n--b\r\nContent-Type: text/plain\r\n\r\nsecond part\r\n--b--\r\n";
  NsfNote whole = MimeNoteItems(message);
  const ItemBody good = Export(OpenNote(whole), SavingMode::RtfBest);
  EXPECT_EQ(good.isRtf, 1);
  EXPECT_NE(good.plainText.find(u"second part"), std::u16string::npos);
  EXPECT_FALSE(good.damaged);

  NsfNote broken = whole;
  for (NsfItem& item : broken.items)
    if (item.name == "Body" && item.values[0].find("first part") != std::string::npos) item.values[0] = "bad";
  const ItemBody rest = Export(OpenNote(broken), SavingMode::Text);
  EXPECT_EQ(rest.plainText.find(u"first part"), std::u16string::npos);
  EXPECT_NE(rest.plainText.find(u"second part"), std::u16string::npos);
  EXPECT_FALSE(rest.damaged);
}

TEST_F(BodyExportTest, PreviewExportsInTextModeAndLeavesTheRtfInTheFile) {
  const ItemBody body = Export(OpenNote(Note({RichTextItem("Body", kRich)})), SavingMode::Text, true);
  EXPECT_EQ(body.isRtf, 1);
  EXPECT_EQ(body.rtfText, u"");
  EXPECT_EQ(ReadFile(BodyScratchPath()).rfind("{\\rtf1", 0), 0u);
}

// A body bar that can press Stop at a given position.
class StoppingBar : public BarRecorder {
 public:
  void SetPos(int pos) override {
    BarRecorder::SetPos(pos);
    if (on_pos) on_pos();
  }
  std::function<void()> on_pos;
};

TEST_F(BodyExportTest, ReadingTheExportMovesTheBodyBarAndStops) {
  std::string dxl = "<richtext>";
  for (int i = 0; i < 40; ++i) dxl += "<par>line " + std::to_string(i) + "</par>";
  dxl += "</richtext>";
  const LNDocument doc = OpenNote(Note({RichTextItem("Body", dxl)}));
  StoppingBar bar;
  engine_.SetBodyBar(&bar);

  const ItemBody whole = Export(doc, SavingMode::RtfLow);
  const std::string file = ReadFile(BodyScratchPath());
  const std::vector<std::u16string> lines = SplitLines(DecodeSingleByte(file));
  const long n = static_cast<long>(lines.size());
  ASSERT_GT(n, 3);
  std::vector<int> expected{0};  // the bar starts empty for each body
  for (long k = 1; k <= n; ++k) expected.push_back(static_cast<int>(100 * k / (n + 10)));
  EXPECT_EQ(bar.positions, expected);
  EXPECT_EQ(N(whole.rtfText), WithoutLineEnds(file));

  // Stop pressed while the second line is read: the first line is kept as the body.
  bar.positions.clear();
  bar.on_pos = [&] {
    if (bar.positions.size() == 3) engine_.RequestStop();
  };
  const ItemBody partial = Export(doc, SavingMode::RtfLow);
  EXPECT_EQ(partial.isRtf, 1);
  EXPECT_EQ(partial.rtfText, lines[0]);
  EXPECT_EQ(partial.plainText.substr(0, 6), u"line 0");

  // Stopped before the first line: nothing kept, the plain text is the body.
  const ItemBody none = Export(doc, SavingMode::RtfLow);
  EXPECT_EQ(none.isRtf, 0);
  EXPECT_EQ(none.rtfText, u"stale");
}

TEST_F(BodyExportTest, ADocumentThatCannotBeRefreshedGivesNoBody) {
  const LNDocument never_opened;
  ItemBody body;
  body.isRtf = 1;
  EXPECT_EQ(ExportBody(EngineRenderContext(engine_), never_opened, body, false), 0);
  EXPECT_EQ(body.isRtf, 0);
  EXPECT_EQ(body.plainText, u"");
}

}  // namespace
}  // namespace ostrel::test
