/*
 * Tests reading items and attachments from one note through LNDocument and the typed item classes.
 * SetUp writes two notes. The first holds text, date, number and rich-text items, an item of a
 * type code the API does not know, and a date item whose stored value is then overwritten with
 * text, plus four attachments. The second, a draft, holds only a Subject. doc_ is the first note,
 * already open; tests that need the draft fetch it through ids_[1]. A last test checks how
 * LNDatetime parses and prints stored time zones.
 */
#include <gtest/gtest.h>

#include "notes_fixture.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// Copies the buffer out so that EXPECT_EQ compares contents rather than pointers.
std::string Text(const LNString& s) { return s.GetBuf(); }

class ItemsTest : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    NsfNote n;
    n.items = {TextItem("Subject", {"Budget"}),
               TextItem("SendTo", {"CN=Ann Lee/O=Acme", "CN=Bo Yu/O=Acme"}),
               TextItem("Categories", {"Work", "Travel", "Later"}),
               TextItem("Empty", {""}),
               DateItem("PostedDate", {"2009-03-02T14:05:09"}),
               DateItem("DueDate", {"2009-03-09"}),
               DateItem("Times", {"2009-12-31T00:00:00", "09:30:00"}),
               NumberItem("Priority", {"2", "3.5"}),
               RichTextItem("Body", "<richtext><par>Hi</par></richtext>"),
               NsfItem{"Odd", 0x0999, {"hello", "w\xFForld"}},  // a type this API does not know
               DateItem("Broken", {"2009-01-01"})};
    // The attachments cover two with the same name, binary bytes including NUL and 0xFF, a name
    // with ':' and '?', and an empty file, and they are expected back in this order.
    n.attachments = {{"report.pdf", "%PDF-1.4\nfirst"},
                     {"report.pdf", std::string("\0\x01\x02\xFF", 4)},
                     {"README", "read me"},
                     {"a:b?.txt", ""}};
    NsfNote draft;
    draft.items = {TextItem("Subject", {"Draft"})};
    const std::string path = MakeDatabase({n, draft}, {});
    // The Broken item is rewritten after the note is written, so a date-typed item holds text that
    // is no date.
    AlterTestDatabase(path,
                      "UPDATE items SET value = CAST('not a date' || X'00' AS BLOB) WHERE name = 'Broken'");
    db_ = OpenDatabase(path);
    ASSERT_EQ(db_.GetDocument(ids_[0], &doc_), LNNOERROR);
    ASSERT_EQ(doc_.Open(0), LNNOERROR);
  }
  LNDatabase db_;
  LNDocument doc_;
};

TEST_F(ItemsTest, TextItemsJoinTheirValuesWithTheSeparator) {
  LNText text;
  ASSERT_EQ(doc_.GetItem("SendTo", &text), LNNOERROR);
  LNString s;
  ASSERT_EQ(text.GetText(&s, ";"), LNNOERROR);
  EXPECT_EQ(Text(s), "CN=Ann Lee/O=Acme;CN=Bo Yu/O=Acme");
  // GetCount counts the stored values, not the characters of the joined text.
  EXPECT_EQ(text.GetCount(), 2);
  EXPECT_EQ(Text(LNString(text[1])), "CN=Bo Yu/O=Acme");
  doc_.GetItem("Categories", &text);
  // No separator is passed here, yet the values join with ";", which is the default.
  text.GetText(&s);
  EXPECT_EQ(Text(s), "Work;Travel;Later");
  doc_.GetItem("Empty", &text);
  text.GetText(&s);
  EXPECT_EQ(Text(s), "");
  // Empty holds one empty value, so its count is 1, not 0.
  EXPECT_EQ(text.GetCount(), 1);
}

TEST_F(ItemsTest, DatesNumbersAndTypeCodes) {
  LNDatetimes dates;
  LNString s;
  ASSERT_EQ(doc_.GetItem("Times", &dates), LNNOERROR);
  dates.GetText(&s, ";");
  // Midnight prints as 12:00:00 AM, and a value with only a time prints with no date.
  EXPECT_EQ(Text(s), "12/31/2009 12:00:00 AM;09:30:00 AM");
  doc_.GetItem("DueDate", &dates);
  dates.GetText(&s);
  EXPECT_EQ(Text(s), "03/09/2009");
  // The sent date comes from PostedDate. It prints 14:05:09 as 02:05:09 PM, while GetHour keeps
  // the 24-hour value.
  LNMailMessage mail(doc_);
  LNDatetime sent;
  ASSERT_EQ(mail.GetDateSent(&sent), LNNOERROR);
  sent.GetText(&s);
  EXPECT_EQ(Text(s), "03/02/2009 02:05:09 PM");
  EXPECT_EQ(sent.GetHour(), 14);
  LNNumbers numbers;
  ASSERT_EQ(doc_.GetItem("Priority", &numbers), LNNOERROR);
  // Numbers are stored as text such as "3.5" and read back as doubles.
  EXPECT_EQ(numbers[1], 3.5);
  numbers.GetText(&s);
  EXPECT_EQ(Text(s), "2;3.5");

  const struct {
    const char* name;
    LNITEMTYPE type;
  } types[] = {{"Subject", 0x501}, {"Categories", 0x501}, {"PostedDate", 0x401}, {"Priority", 0x301},
               {"Body", 1},        {"$FILE", 3},          {"NoSuchItem", 0}};
  // $FILE was never added as an item, yet it has type 3, because attachments appear under that
  // name. An absent item gives type 0.
  for (const auto& t : types) EXPECT_EQ(doc_.GetItemType(t.name), t.type) << t.name;
  // Item names are compared without case, as in Notes.
  EXPECT_EQ(doc_.HasItem("subject"), TRUE);
  EXPECT_EQ(doc_.HasItem("Location"), FALSE);
}

TEST_F(ItemsTest, GettingAnItemFailsWhenItIsMissingOrOfAnotherType) {
  LNText text;
  LNRichText rich;
  EXPECT_EQ(doc_.GetItem("Location", &text), LNERR_ITEM_NOT_FOUND);
  EXPECT_EQ(doc_.GetItem("Body", &text), LNERR_ITEM_WRONG_TYPE);
  EXPECT_EQ(doc_.GetItem("Subject", &rich), LNERR_ITEM_WRONG_TYPE);
  EXPECT_EQ(doc_.GetItem("Body", &rich), LNNOERROR);
  LNItem any;
  // A plain LNItem accepts an item of any type, and GetType reports which one it is.
  EXPECT_EQ(doc_.GetItem("Body", &any), LNNOERROR);
  EXPECT_EQ(any.GetType(), LNITEMTYPE_RICHTEXT);
  // Converting a rich-text item to LNText gives a null object rather than its text.
  EXPECT_EQ(LNText(any).IsNull(), TRUE);
  LNSetThrowAllErrorsGlobal(TRUE);
  EXPECT_THROW(doc_.GetItem("Body", &text), LNException);
  LNDocument draft;
  db_.GetDocument(ids_[1], &draft);
  EXPECT_THROW(draft.GetItem("Subject", &text), LNException);  // not open
  draft.Open(0);
  LNMailMessage unsent(draft);
  LNDatetime when;
  // The draft has no PostedDate, so the sent date throws with the not-found status.
  try {
    unsent.GetDateSent(&when);
    ADD_FAILURE() << "no exception";
  } catch (const LNException& e) {
    EXPECT_EQ(e.GetStatus(), LNERR_ITEM_NOT_FOUND);
  }
}

TEST_F(ItemsTest, AttachmentsHaveNamesSizesAndDetachTheirExactBytes) {
  LNItemArray attachments;
  ASSERT_EQ(doc_.GetAttachments(&attachments), LNNOERROR);
  ASSERT_EQ(attachments.GetCount(), 4);
  const std::string dir = MakeTempFolder("detach");
  const struct {
    const char* name;
    std::string bytes;
  } expected[] = {{"report.pdf", "%PDF-1.4\nfirst"},
                  {"report.pdf", std::string("\0\x01\x02\xFF", 4)},
                  {"README", "read me"},
                  {"a:b?.txt", ""}};
  for (LNINT i = 0; i < 4; ++i) {
    LNAttachment a = attachments[i];
    EXPECT_EQ(Text(a.GetAttachmentName()), expected[i].name);
    // The reported size equals the byte count, which is 0 for the empty attachment.
    EXPECT_EQ(a.GetFileSize(), static_cast<LNINT>(expected[i].bytes.size()));
    const std::string path = dir + "/out" + std::to_string(i);
    ASSERT_EQ(a.Detach(path.c_str()), LNNOERROR);
    EXPECT_EQ(ReadFile(path), expected[i].bytes);
  }
  LNAttachment first = attachments[0];
  // Detaching into a folder that does not exist fails with LNERR_FILE_WRITE and creates no file.
  EXPECT_EQ(first.Detach((dir + "/no/such/folder/x").c_str()), LNERR_FILE_WRITE);
  EXPECT_FALSE(FileExists(dir + "/no/such/folder/x"));
  LNDocument draft;
  db_.GetDocument(ids_[1], &draft);
  draft.Open(0);
  ASSERT_EQ(draft.GetAttachments(&attachments), LNNOERROR);
  // A note without attachments still succeeds, with a count of 0.
  EXPECT_EQ(attachments.GetCount(), 0);
}

TEST_F(ItemsTest, EveryItemButAnAttachmentGivesItsValueAsText) {
  const struct {
    const char* item;
    const char* text;
  } cases[] = {
      {"SendTo", "CN=Ann Lee/O=Acme|CN=Bo Yu/O=Acme"},
      {"Times", "12/31/2009 12:00:00 AM|09:30:00 AM"},
      {"Broken", "not a date"},
      {"Priority", "2|3.5"},
      {"Body", "Hi"},
      {"Odd", "hello|w\xEF\xBF\xBDorld"},
  };
  // Broken gives its raw stored text, and Odd's unknown type gives its values with the unreadable
  // byte replaced. Each item joins its values with "|" and none is marked damaged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    LNItem item;
    ASSERT_EQ(doc_.GetItem(c.item, &item), LNNOERROR);
    EXPECT_EQ(item.IsDamaged(), FALSE);
    LNString text;
    ASSERT_EQ(item.GetValueText(&text, "|"), LNNOERROR);
    EXPECT_EQ(Text(text), c.text);
  }
  LNItemArray attachments;
  ASSERT_EQ(doc_.GetAttachments(&attachments), LNNOERROR);
  LNString text;
  // Attachments have no value text and report a wrong-type status.
  EXPECT_EQ(attachments[0].GetValueText(&text), LNERR_ITEM_WRONG_TYPE);
}

TEST_F(ItemsTest, AnAttachmentWhoseSizeDiffersFromItsDataDetachesTheDataAndSaysSo) {
  NsfNote n;
  n.attachments = {{"short.bin", "0123456789"}, {"long.bin", "abc"}, {"whole.bin", "ok"}};
  const std::string path = MakeDatabase({n}, {});
  // The stored sizes become 25 for 10 bytes of data and 1 for 3 bytes; whole.bin keeps a matching
  // size of 2.
  AlterTestDatabase(path,
                    "UPDATE attachments SET size = 25 WHERE name = 'short.bin';"
                    "UPDATE attachments SET size = 1 WHERE name = 'long.bin'");
  LNDatabase db = OpenDatabase(path);
  LNDocument doc;
  ASSERT_EQ(db.GetDocument(ids_[0], &doc), LNNOERROR);
  ASSERT_EQ(doc.Open(0), LNNOERROR);
  LNItemArray attachments;
  ASSERT_EQ(doc.GetAttachments(&attachments), LNNOERROR);
  const struct {
    LNINT stored_size;
    const char* bytes;
    LNBOOL damaged;
  } expected[] = {{25, "0123456789", TRUE}, {1, "abc", TRUE}, {2, "ok", FALSE}};
  const std::string dir = MakeTempFolder("sizes");
  for (LNINT i = 0; i < 3; ++i) {
    LNAttachment a = attachments[i];
    // GetFileSize returns the stored size, IsDamaged flags the mismatch, and Detach still writes
    // exactly the stored data.
    EXPECT_EQ(a.GetFileSize(), expected[i].stored_size);
    EXPECT_EQ(a.IsDamaged(), expected[i].damaged);
    const std::string out = dir + "/a" + std::to_string(i);
    ASSERT_EQ(a.Detach(out.c_str()), LNNOERROR);
    EXPECT_EQ(ReadFile(out), expected[i].bytes);
  }
}

TEST_F(ItemsTest, NoteSizeAndRefresh) {
  // 14 + 4 + 7 is the byte count of the first three attachments: "%PDF-1.4\nfirst", the 4 binary
  // bytes, and "read me".
  EXPECT_GT(doc_.GetSize(), 14 + 4 + 7);  // at least the attachment bytes
  LNDocument other;
  db_.GetDocument(ids_[0], &other);
  // This is the same note, but fetched and not opened, so a refresh is refused.
  EXPECT_EQ(other.RefreshObjectFromNoteHandle(), LNERR_NOTE_NOT_OPEN);
  EXPECT_EQ(doc_.RefreshObjectFromNoteHandle(), LNNOERROR);
  EXPECT_EQ(doc_.HasItem("Subject"), TRUE);
  doc_.Close();
  // Closing the document drops its items, so the same lookup now fails.
  EXPECT_EQ(doc_.HasItem("Subject"), FALSE);
}

}  // namespace
}  // namespace ostrel::test

namespace ostrel::test {
namespace {

// A stored date/time may carry its zone; it prints after the time, and a value without one
// prints as a wall-clock time.
TEST(DatetimeZones, StoredZonesPrintAfterTheTime) {
  // Offsets are in minutes, so -04:00 gives -240 and +05:30 gives 330. A value without a zone also
  // gives 0, and only HasZone tells it apart from +00:00.
  const struct {
    const char* stored;
    const char* text;
    bool zoned;
    int offset;
  } cases[] = {{"2014-08-08T13:18:33-04:00", "08/08/2014 01:18:33 PM -04:00", true, -240},
               {"2009-03-10T23:59:00+05:30", "03/10/2009 11:59:00 PM +05:30", true, 330},
               {"2009-03-10T00:00:00+00:00", "03/10/2009 12:00:00 AM +00:00", true, 0},
               {"17:00:00-08:00", "05:00:00 PM -08:00", true, -480},
               {"2014-08-08T13:18:33", "08/08/2014 01:18:33 PM", false, 0},
               {"2014-08-08", "08/08/2014", false, 0}};
  for (const auto& c : cases) {
    LNDatetime d;
    ASSERT_TRUE(LNDatetime::Parse(c.stored, &d)) << c.stored;
    LNString text;
    ASSERT_EQ(d.GetText(&text), LNNOERROR);
    EXPECT_EQ(Text(text), c.text) << c.stored;
    EXPECT_EQ(d.HasZone() != FALSE, c.zoned) << c.stored;
    EXPECT_EQ(d.GetZoneOffset(), c.offset) << c.stored;
  }
  // Each rejected form breaks the zone or date syntax in one way: a one-digit hour, an offset of
  // 24 hours, a lowercase z, a zone on a date alone, 60 minutes, or a trailing space.
  for (const char* bad : {"2014-08-08T13:18:33-4:00", "2014-08-08T13:18:33+24:00", "2014-08-08T13:18:33z",
                          "2014-08-08-04:00", "2014-08-08T13:18:33-04:60", "2014-08-08T13:18:33-04:00 "}) {
    LNDatetime d;
    EXPECT_FALSE(LNDatetime::Parse(bad, &d)) << bad;
  }
}

}  // namespace
}  // namespace ostrel::test
