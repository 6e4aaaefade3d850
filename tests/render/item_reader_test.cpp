/*
 * Checks the readers that turn an opened note's items into text. These cover the item-kind
 * classifier, text and date items, the attachment list, the recipient block and one field record
 * per kind. Each case builds a note with the local Note helper, opens it with OpenNote and
 * compares strings. Dates come out as MM/DD/YYYY, with a 12-hour time only when the stored value
 * has one. Multiple values join with ";".
 */
#include "render/item_reader.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/os/text.h"
#include "render/record_reader.h"

namespace ostrel::test {
namespace {

using Texts = std::vector<std::u16string>;

// Wraps items and optional attachments into one note, so each case writes only the items it
// varies.
NsfNote Note(std::vector<NsfItem> items, std::vector<NsfAttachment> attachments = {}) {
  NsfNote n;
  n.items = std::move(items);
  n.attachments = std::move(attachments);
  return n;
}

using ItemReaderTest = EngineTest;

TEST_F(ItemReaderTest, ClassifiesByTheItemsPresentInOrder) {
  // The cases fix the check order: FirstName or BusinessAddress (even when empty) make a Contact
  // before Location counts. Location beats DueDate, and a "Memo" Form does not override it.
  // DueDate beats DiaryDate, and DiaryDate alone is a Journal. Everything else, including a
  // "Person" Form or no items, is Email.
  const struct {
    std::vector<NsfItem> items;
    ItemKind kind;
  } cases[] = {
      {{TextItem("FirstName", {"Ann"}), TextItem("Location", {"Room 1"})}, ItemKind::Contact},
      {{TextItem("BusinessAddress", {""})}, ItemKind::Contact},
      {{TextItem("Location", {"Room 1"}), DateItem("DueDate", {"2024-01-02"})}, ItemKind::Calendar},
      {{TextItem("Form", {"Memo"}), TextItem("Location", {"x"})}, ItemKind::Calendar},
      {{DateItem("DueDate", {"2024-01-02"}), DateItem("DiaryDate", {"2024-01-02"})}, ItemKind::Task},
      {{DateItem("DiaryDate", {"2024-01-02"})}, ItemKind::Journal},
      {{TextItem("Form", {"Person"})}, ItemKind::Email},
      {{}, ItemKind::Email},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ClassifyItem(OpenNote(Note(cases[i].items))), cases[i].kind) << "case " << i;
}

TEST_F(ItemReaderTest, ItemTextJoinsValuesAndFallsBackOnlyForEmptyPresentItems) {
  // An empty SendTo falls back to InetSendTo, while "." is not empty, so CopyTo stays ".". The
  // empty Subject stays empty despite InetSubject, so not every item falls back. A missing From
  // does not read INetFrom, and date items read as "".
  const LNDocument doc = OpenNote(Note({
      TextItem("Categories", {"Business", "Friends", "VIP"}),
      TextItem("SendTo", {""}),
      TextItem("InetSendTo", {"Ann Lee"}),
      TextItem("CopyTo", {"."}),
      TextItem("InetCopyTo", {"x"}),
      TextItem("INetFrom", {"ann@example.com"}),  // no "From" item at all
      TextItem("Subject", {""}),
      TextItem("InetSubject", {"never read"}),
      DateItem("When", {"2024-03-04"}),
      TextItem("Unicode", {"Gr\xC3\xBC\xC3\x9F"
                           "e \xE6\x97\xA5"}),
  }));
  EXPECT_EQ(ReadItemText(doc, u"Categories"), u"Business;Friends;VIP");
  EXPECT_EQ(ReadItemText(doc, u"SendTo"), u"Ann Lee");
  EXPECT_EQ(ReadItemText(doc, u"CopyTo"), u".");
  EXPECT_EQ(ReadItemText(doc, u"From"), u"");
  EXPECT_EQ(ReadItemText(doc, u"Subject"), u"");
  EXPECT_EQ(ReadItemText(doc, u"When"), u"");  // a date item is not text
  EXPECT_EQ(ReadItemText(doc, u"Missing"), u"");
  EXPECT_EQ(ReadItemText(doc, u"Unicode"), u"Gr\u00fc\u00dfe \u65e5");
}

TEST_F(ItemReaderTest, DatesUseTheApisTextForm) {
  const LNDocument doc = OpenNote(Note({
      DateItem("STARTDATETIME", {"2024-03-04T14:05:09"}),
      DateItem("Several", {"2024-03-04", "2024-12-31"}),
      TextItem("NotADate", {"2024-03-04"}),
      DateItem("PostedDate", {"2023-11-05T08:30:00"}),
  }));
  // 14:05:09 gives "02:05:09 PM", and date-only values print no time. A text item holding a date
  // reads as "". ReadMailDate reads PostedDate and gives "" when it is absent.
  EXPECT_EQ(ReadItemDates(doc, u"STARTDATETIME"), u"03/04/2024 02:05:09 PM");
  EXPECT_EQ(ReadItemDates(doc, u"Several"), u"03/04/2024;12/31/2024");
  EXPECT_EQ(ReadItemDates(doc, u"NotADate"), u"");
  EXPECT_EQ(ReadItemDates(doc, u"Missing"), u"");
  EXPECT_EQ(ReadMailDate(doc), u"11/05/2023 08:30:00 AM");
  EXPECT_EQ(ReadMailDate(OpenNote(Note({TextItem("Subject", {"draft"})}))), u"");
}

TEST_F(ItemReaderTest, AttachmentListNamesEverySizeAndFillsTheLists) {
  const LNDocument doc =
      OpenNote(Note({}, {{"a.pdf", std::string(1200, 'x')}, {"b.txt", "1234567"}, {"empty.bin", ""}}));
  Texts names, sizes;
  // Sizes are content byte counts: 1200 'x' gives 1200, "1234567" gives 7, and an empty file gives
  // 0. The optional lists receive the names and the bare " Size :n " parts, and a note without
  // attachments gives "".
  EXPECT_EQ(ReadAttachmentList(doc, &names, &sizes),
            u"a.pdf Size :1200 , b.txt Size :7 , empty.bin Size :0 ");
  EXPECT_EQ(names, (Texts{u"a.pdf", u"b.txt", u"empty.bin"}));
  EXPECT_EQ(sizes, (Texts{u" Size :1200 ", u" Size :7 ", u" Size :0 "}));
  EXPECT_EQ(ReadAttachmentList(OpenNote(Note({TextItem("Subject", {"s"})}))), u"");
}

TEST_F(ItemReaderTest, RecipientBlockFromTheDocument) {
  // "CN=" and "O=" labels are stripped, so "CN=Ann Lee/O=Org" gives "Ann Lee/Org". Groups join
  // with CRLF and take "CC:" or "BCC:" prefixes.
  const struct {
    std::vector<NsfItem> items;
    std::u16string block;
  } cases[] = {
      {{TextItem("SendTo", {"CN=Ann Lee/O=Org"}), TextItem("CopyTo", {"CN=Bo Yu/O=Org"})},
       u"Ann Lee/Org\r\nCC:Bo Yu/Org"},
      // "." alone leaves the group absent.
      {{TextItem("SendTo", {"."}), TextItem("BlindCopyTo", {"."})}, u""},
      // "." beside a one-letter value: present, and "." wins on equal length.
      {{TextItem("SendTo", {"."}), TextItem("InetSendTo", {"x"})}, u"."},
      // Only blind copies: no leading line break.
      {{TextItem("BlindCopyTo", {"CN=Cy Po/O=Org"})}, u"BCC:Cy Po/Org"},
      // The empty "SendTo" reads its internet twin; the longest of the group wins.
      {{TextItem("SendTo", {""}), TextItem("InetSendTo", {"ann@example.com"}),
        TextItem("EnterSendTo", {"Ann"}), TextItem("CopyTo", {"c"}), TextItem("BlindCopyTo", {"d"})},
       u"ann@example.com\r\nCC:c\r\nBCC:d"},
      // 33 characters get " ; " between the names; 32 keep their ";".
      {{TextItem("SendTo", {"Ann Lee/Org", "Bo Yu/Org", "Cy Pope/Org"})},
       u"Ann Lee/Org ; Bo Yu/Org ; Cy Pope/Org"},
      {{TextItem("SendTo", {"Ann Lee/Org", "Bo Yu/Org", "Cy Pop/Org"})}, u"Ann Lee/Org;Bo Yu/Org;Cy Pop/Org"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(BuildRecipientBlock(OpenNote(Note(cases[i].items))), cases[i].block) << "case " << i;
}

TEST_F(ItemReaderTest, RecordReadersFillEveryField) {
  // From "CN=Ann Lee/OU=Sales/O=Org" reads as "Ann Lee/OU=Sales", dropping the whole "/O=" part.
  // SendTo instead keeps the organisation as "Bo Yu/Org".
  const std::vector<NsfItem> common = {TextItem("Subject", {"Plan"}),
                                       TextItem("From", {"CN=Ann Lee/OU=Sales/O=Org"}),
                                       TextItem("SendTo", {"CN=Bo Yu/O=Org"})};
  const std::vector<NsfAttachment> files = {{"plan.txt", "12345"}};
  // Each call copies the common items, appends the kind's extra items and attaches the same 5-byte
  // file, so every record also carries "plan.txt Size :5 ".
  auto with = [&](std::vector<NsfItem> extra) {
    std::vector<NsfItem> items = common;
    items.insert(items.end(), extra.begin(), extra.end());
    return OpenNote(Note(items, files));
  };

  Texts names, sizes;
  // Only the email reader is given the name and size lists here, and it fills them like
  // ReadAttachmentList.
  const EmailFields mail =
      ReadEmailFields(with({DateItem("PostedDate", {"2024-01-02T03:04:05"})}), &names, &sizes);
  EXPECT_EQ(mail.Subject, u"Plan");
  EXPECT_EQ(mail.From, u"Ann Lee/OU=Sales");
  EXPECT_EQ(mail.SendTo, u"Bo Yu/Org");
  EXPECT_EQ(mail.MailDate, u"01/02/2024 03:04:05 AM");
  EXPECT_EQ(mail.Attachment, u"plan.txt Size :5 ");
  EXPECT_EQ(names, Texts{u"plan.txt"});
  EXPECT_EQ(sizes, Texts{u" Size :5 "});

  const CalendarFields cal = ReadCalendarFields(
      with({TextItem("Location", {"Room 4"}), DateItem("STARTDATETIME", {"2024-01-02T10:00:00"}),
            DateItem("EndDateTime", {"2024-01-02T11:30:00"})}));
  EXPECT_EQ(cal.Location, u"Room 4");
  EXPECT_EQ(cal.StartDate, u"01/02/2024 10:00:00 AM");
  EXPECT_EQ(cal.EndDate, u"01/02/2024 11:30:00 AM");
  EXPECT_EQ(cal.SendTo, u"Bo Yu/Org");
  EXPECT_EQ(cal.Attachment, u"plan.txt Size :5 ");

  const TaskFields task =
      ReadTaskFields(with({DateItem("STARTDATETIME", {"2024-01-02"}), DateItem("DueDate", {"2024-01-09"})}));
  EXPECT_EQ(task.StartDate, u"01/02/2024");
  EXPECT_EQ(task.DueDate, u"01/09/2024");
  EXPECT_EQ(task.From, u"Ann Lee/OU=Sales");

  const JournalFields journal = ReadJournalFields(
      with({DateItem("TimeCreated", {"2024-01-02T18:05:00"}), DateItem("DiaryDate", {"2024-01-02"}),
            TextItem("Categories", {"Home", "Notes"})}));
  EXPECT_EQ(journal.TimeCreated, u"01/02/2024 06:05:00 PM");
  EXPECT_EQ(journal.DiaryDate, u"01/02/2024");
  EXPECT_EQ(journal.Categories, u"Home;Notes");
  EXPECT_EQ(journal.Subject, u"Plan");

  // Contact fields are read as text, so the Birthday date item gives "" and the absent LastName
  // gives "".
  const ContactFields contact = ReadContactFields(
      with({TextItem("FirstName", {"Bo"}), TextItem("primaryPhoneNumber", {"555"}),
            TextItem("email_1", {"bo@example.com"}), TextItem("country", {"NZ"}),
            TextItem("BusinessAddress", {"1 Main St"}), DateItem("Birthday", {"1975-04-12"})}));
  EXPECT_EQ(contact.From, u"Ann Lee/OU=Sales");
  EXPECT_EQ(contact.FirstName, u"Bo");
  EXPECT_EQ(contact.primaryPhoneNumber, u"555");
  EXPECT_EQ(contact.email_1, u"bo@example.com");
  EXPECT_EQ(contact.country, u"NZ");
  EXPECT_EQ(contact.BusinessAddress, u"1 Main St");
  EXPECT_EQ(contact.Birthday, u"");  // a date item reads as no text
  EXPECT_EQ(contact.LastName, u"");
  EXPECT_EQ(contact.Attachment, u"plan.txt Size :5 ");
}

}  // namespace
}  // namespace ostrel::test
