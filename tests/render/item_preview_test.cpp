// The preview rendering of one item by note ID: content modes, the kind it reports, the body
// it chooses, the large-body question, and items that do not come out whole.
#include "render/item_preview.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine_fixture.h"
#include "platform/os/text.h"
#include "render/body_export.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// Every mail gets the same Subject-less header fields, and the given body items are appended after
// them. Tests therefore vary only the subject and the body.
NsfNote Mail(std::string subject, std::vector<NsfItem> body) {
  NsfNote n = Note({TextItem("Subject", {std::move(subject)}), TextItem("From", {"CN=Ann Lee/O=Acme"}),
                    TextItem("SendTo", {"Bob Smith"}), DateItem("PostedDate", {"2009-03-02T09:15:00"})});
  for (NsfItem& item : body) n.items.push_back(std::move(item));
  return n;
}

// Rich text whose stored markup is exactly bytes long.
std::string RichOfSize(std::size_t bytes) {
  // Appends "word " until the total reaches bytes, then trims the words so the result is exactly
  // bytes long. The tags take 15 + 17 = 32 bytes, so 61440 leaves 61408 characters of words; bytes
  // must be at least 32.
  const std::string head = "<richtext><par>", tail = "</par></richtext>";
  std::string words;
  while (words.size() + head.size() + tail.size() < bytes) words += "word ";
  words.resize(bytes - head.size() - tail.size());
  return head + words + tail;
}

// Returns the preset answer on every Ask and counts the calls. As the later tests use it, the
// first member means show the body and the second means don't ask again; the default is show, keep
// asking.
class ScriptedQuestion : public LargeBodyQuestion {
 public:
  LargeBodyAnswer Ask() override {
    ++asked;
    return answer;
  }
  LargeBodyAnswer answer{true, false};
  int asked = 0;
};

class ItemPreviewTest : public EngineTest {
 protected:
  // Writes the notes into a mailbox that the engine opens, as the preview's scan leaves it.
  // Returns the mailbox's path.
  std::string Open(const std::vector<NsfNote>& notes, const std::string& alter_sql = "") {
    WriteIni("Directory=data\n");  // the export filter of the Notes client is there
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(notes.size()); ++i) all.push_back(i);
    // Every note goes into "($Inbox)" in the given order, so ids_ indexes match note indexes.
    const std::string path = MakeDatabase(notes, {{"($Inbox)", true, all}});
    if (!alter_sql.empty()) AlterTestDatabase(path, alter_sql);
    std::vector<std::u16string> folders;
    // EXPECT rather than ASSERT lets the path still be returned, and the engine's last error text
    // is printed if the scan fails.
    EXPECT_EQ(engine_.ScanMailbox(W(path), u"", folders, true), 1) << N(engine_.LastErrorText());
    return path;
  }
  // Maps a note index to its stored ID through ids_ and hands question_ to the context as the
  // large-body dialog.
  ItemPreview Render(int note, ContentMode mode = ContentMode::HeaderAndBody, bool rtf = false) {
    return RenderItemPreview(EnginePreviewContext(engine_, &question_),
                             {ids_[static_cast<std::size_t>(note)], rtf, mode});
  }
  static bool ScratchExists() { return FileExists(BodyScratchPath()); }

  ScriptedQuestion question_;
};

TEST_F(ItemPreviewTest, ContentModesChooseHeaderAndBodyTheBodyOrTheRtf) {
  Open({Mail("Budget",
             {RichTextItem("Body", "<richtext><par>Hello <font style='bold'>world</font></par></richtext>")}),
        Note({TextItem("Subject", {"Call Bob"}), DateItem("DueDate", {"2009-03-09"}),
              RichTextItem("Body", "<richtext><par>Task body</par></richtext>")})});
  // The From value "CN=Ann Lee/O=Acme" shows as "Ann Lee", and the lines follow the email header
  // order.
  const std::u16string header =
      u"Email Item \r\nSubject:Budget\r\nMailDate:03/02/2009 09:15:00 AM\r\nFrom:Ann Lee\r\nSendTo:Bob "
      u"Smith\r\n";

  const ItemPreview pane = Render(0);
  EXPECT_EQ(pane.kind, ItemKind::Email);
  EXPECT_EQ(PreviewKindOf(pane.kind), PreviewKind::Email);
  EXPECT_EQ(pane.header_text, header);
  // HeaderAndBody is the header followed directly by the body's plain text, with the bold markup
  // gone.
  EXPECT_EQ(pane.text, header + u"Hello world");

  const ItemPreview body = Render(0, ContentMode::Body);
  EXPECT_EQ(body.text, u"Hello world");

  // Rtf mode yields RTF text only under an RTF saving mode. Under SavingMode::Text the same call
  // returns empty text.
  engine_.SetSavingMode(SavingMode::RtfLow);
  const ItemPreview rtf = Render(0, ContentMode::Rtf, true);
  EXPECT_EQ(rtf.text.rfind(u"{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.text.find(u"world"), std::u16string::npos);
  engine_.SetSavingMode(SavingMode::Text);
  EXPECT_EQ(Render(0, ContentMode::Rtf, true).text, u"") << "no RTF export in the text mode";

  const ItemPreview task = Render(1, ContentMode::Body);
  EXPECT_EQ(task.text, u"Task body");
  EXPECT_EQ(PreviewKindOf(task.kind), PreviewKind::Task);
}

TEST_F(ItemPreviewTest, ThePaneGetsAnEmailsBodyAsRtfAtTheBestQuality) {
  const std::string table =
      "<richtext><par>Figures</par><table><tablerow><tablecell><par>Q1</par></tablecell>"
      "<tablecell><par>1200</par></tablecell></tablerow></table></richtext>";
  Open({Mail("Figures", {RichTextItem("Body", table)}),
        Note({TextItem("Subject", {"Call Bob"}), DateItem("DueDate", {"2009-03-09"}),
              RichTextItem("Body", table)})});
  engine_.SetSavingMode(SavingMode::RtfLow);
  // Shown in the pane under an RTF saving mode, an email's body is written as RTF to the scratch
  // file, and "\trowd" shows the table survived. A task, or the same email in Body mode, leaves no
  // scratch file.
  Render(0);
  ASSERT_TRUE(ScratchExists());
  EXPECT_NE(ReadFile(BodyScratchPath()).find("\\trowd"), std::string::npos) << "the table is in the RTF";
  Render(1);
  EXPECT_FALSE(ScratchExists()) << "other kinds show their text";
  Render(0, ContentMode::Body);
  EXPECT_FALSE(ScratchExists()) << "only the pane asks for it";
}

TEST_F(ItemPreviewTest, TheBodyTextComesFromBodyThenComment) {
  Open({Mail("both", {RichTextItem("Comment", "<richtext><par>comment</par></richtext>"),
                      RichTextItem("Body", "<richtext><par>body</par></richtext>")}),
        Mail("comment only", {RichTextItem("Comment", "<richtext><par>comment</par></richtext>")}),
        Mail("text body", {TextItem("Body", {"one", "two"})}), Mail("none", {})});
  // The body comes from Body first and from Comment only when Body is absent. A text list joins
  // with ";" ("one;two"), and no body item gives "".
  EXPECT_EQ(Render(0, ContentMode::Body).text, u"body");
  EXPECT_EQ(Render(1, ContentMode::Body).text, u"comment");
  EXPECT_EQ(Render(2, ContentMode::Body).text, u"one;two");
  EXPECT_EQ(Render(3, ContentMode::Body).text, u"");
}

TEST_F(ItemPreviewTest, OnlyABodyAboveTheLimitAsksTheQuestion) {
  // The limit is 61440 bytes of stored markup: exactly 61440 does not ask, 61441 does. A Body-mode
  // render of the larger note does not ask either.
  Open({Mail("at the limit", {RichTextItem("Body", RichOfSize(61440))}),
        Mail("one byte more", {RichTextItem("Body", RichOfSize(61441))})});
  Render(0);
  EXPECT_EQ(question_.asked, 0);
  Render(1);
  EXPECT_EQ(question_.asked, 1);
  Render(1, ContentMode::Body);
  EXPECT_EQ(question_.asked, 1) << "saving reads large bodies without asking";
}

TEST_F(ItemPreviewTest, ALargeEmailShownComesFromTheScratchFileAndKeepsOnlyTheCommentText) {
  Open({Mail("large", {RichTextItem("Comment", "<richtext><par>short note</par></richtext>"),
                       RichTextItem("Body", RichOfSize(70000))})});
  // A large email shown in the pane goes to the scratch file. Its text is the header plus only the
  // Comment's "short note", while Body mode still returns the whole body of over 60000 characters.
  const ItemPreview shown = Render(0);
  EXPECT_TRUE(ScratchExists());
  EXPECT_EQ(shown.text, shown.header_text + u"short note");
  // Saved in text mode the body is read whole.
  EXPECT_GT(Render(0, ContentMode::Body).text.size(), 60000u);
}

TEST_F(ItemPreviewTest, TheAnswerWithDontAskAgainHoldsForLaterBodies) {
  Open({Note({TextItem("Subject", {"Call Bob"}), DateItem("DueDate", {"2009-03-09"}),
              RichTextItem("Body", RichOfSize(70000))})});
  // Cancel, ask again: not shown; asked each time.
  question_.answer = {false, false};
  // Cancel without don't-ask-again hides the body and counts one ask.
  EXPECT_EQ(Render(0, ContentMode::HeaderAndBody).body_text, u"");
  EXPECT_EQ(question_.asked, 1);
  // OK with "Don't show this message again": shown now and later without asking.
  question_.answer = {true, true};
  // The first render asks and shows the body, and the second shows it without asking, so asked
  // ends at 2. The engine's LargePreviewAsk setting is now 0.
  EXPECT_GT(Render(0).body_text.size(), 60000u);
  EXPECT_GT(Render(0).body_text.size(), 60000u);
  EXPECT_EQ(question_.asked, 2);
  EXPECT_EQ(engine_.LargePreviewAsk().load(), 0);

  // Cancel with "Don't show this message again": later large bodies stay hidden, unasked.
  engine_.LargePreviewAsk() = 1;
  question_.answer = {false, true};
  EXPECT_EQ(Render(0).body_text, u"");
  EXPECT_EQ(Render(0).body_text, u"");
  EXPECT_EQ(question_.asked, 3);
}

TEST_F(ItemPreviewTest, AStopOrAMissingDocumentGivesAnEmptyPreview) {
  Open({Mail("x", {TextItem("Body", {"text"})})});
  // A file planted at the scratch path stands for an earlier render's output. A stopped render
  // returns empty text and no kind, and the stop must be cleared before the next render.
  WriteFile(BodyScratchPath(), "left by an earlier preview");
  engine_.RequestStop();
  const ItemPreview stopped = Render(0);
  EXPECT_EQ(stopped.text, u"");
  EXPECT_FALSE(stopped.kind.has_value());
  engine_.ClearStop();

  // An ID 1000 past the only note opens nothing, giving empty text and PreviewKind::None. By the
  // end of these two renders the planted scratch file is gone.
  const ItemPreview missing = RenderItemPreview(EnginePreviewContext(engine_, &question_),
                                                {ids_[0] + 1000, false, ContentMode::HeaderAndBody});
  EXPECT_EQ(missing.text, u"");
  EXPECT_EQ(PreviewKindOf(missing.kind), PreviewKind::None);
  EXPECT_FALSE(ScratchExists()) << "the last preview's RTF is never shown for another item";
}

TEST_F(ItemPreviewTest, ContactsGetThePreviewsContactHeader) {
  Open({Note({TextItem("From", {"CN=Ann Lee/O=Acme"}), TextItem("FirstName", {"Bob"}),
              TextItem("FullNameInput", {"Bob Smith"}), TextItem("FullName", {"CN=Bob Smith/O=Acme"}),
              TextItem("PhoneNumber", {"555"})})});
  // The contact preview takes Full Name from FullNameInput rather than the CN-form FullName and
  // lists PhoneNumber as "Home: 555". Sections are separated by bare LFs.
  const ItemPreview contact = Render(0);
  EXPECT_EQ(PreviewKindOf(contact.kind), PreviewKind::Contact);
  EXPECT_EQ(contact.text,
            u"Contact Item \nForm: Ann Lee\r\nFull Name: Bob Smith\r\nFirst Name: Bob\r\n\nE-mail\n"
            u"\nPhone Numbers \nHome: 555\r\n\nOther Information\n\nAddresses\n\n");
}

TEST_F(ItemPreviewTest, WhatDidNotComeOutWholeIsNamedAndTheRestShown) {
  NsfNote attached = Mail("attached", {TextItem("Body", {"see files"})});
  attached.attachments = {{"good.txt", "fine"}, {"bad.bin", "short"}};
  // The first body's rich text is left unclosed, and the second Body is a number item. The SQL
  // raises bad.bin's stored size by 10, to 15 against its 5 content bytes, and the preview reports
  // that file as unreadable.
  Open({Mail("damaged", {RichTextItem("Body", "<richtext><par>readable part<par>unclosed")}),
        Mail("numbers", {NumberItem("Body", {"42"})}), attached,
        Mail("export", {RichTextItem("Body", "<richtext><par>no RTF</par></richtext>")})},
       "UPDATE attachments SET size = size + 10 WHERE name = 'bad.bin'");

  const ItemPreview damaged = Render(0);
  // A damaged body still shows what could be read and sets body_damaged.
  EXPECT_TRUE(damaged.problems.body_damaged);
  EXPECT_NE(damaged.text.find(u"readable part"), std::u16string::npos);

  const ItemPreview numbers = Render(1);
  // A number body is not exported but still shows as its text "42".
  EXPECT_TRUE(numbers.problems.body_not_exported);
  EXPECT_EQ(numbers.body_text, u"42");

  const ItemPreview files = Render(2);
  // Only bad.bin is named unreadable. attachment_names still lists both files in stored order, and
  // the body flags stay clear.
  EXPECT_EQ(files.problems.unreadable_attachments, std::vector<std::u16string>{u"bad.bin"});
  EXPECT_EQ(files.attachment_names, (std::vector<std::u16string>{u"good.txt", u"bad.bin"}));
  EXPECT_EQ(files.body_text, u"see files");
  EXPECT_FALSE(files.problems.body_damaged || files.problems.body_not_exported);

  // The export has nowhere to go: the pane shows the text instead and says why.
  ASSERT_EQ(::mkdir(BodyScratchPath().c_str(), 0700), 0);
  const ItemPreview unexported = Render(3);
  ::rmdir(BodyScratchPath().c_str());
  EXPECT_TRUE(unexported.problems.body_not_exported);
  EXPECT_EQ(unexported.body_text, u"no RTF");
}

}  // namespace
}  // namespace ostrel::test
