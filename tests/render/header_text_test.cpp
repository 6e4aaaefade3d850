/*
 * Checks the text builders that turn each item kind's fields into header text, plus the
 * attachment-list and scratch-summary formatters. Every header starts with a kind line and then
 * writes "label:value" lines ending in CRLF, skipping empty values. Whether a lone "." is also
 * skipped depends on whether the field goes through the HeaderLine or the FieldLine rule. The last
 * header test parses the built text back with HeaderRows. It shows that line breaks and label-like
 * text inside values never produce rows of their own.
 */
#include "render/header_text.h"

#include <gtest/gtest.h>

#include "pdf/job/header_document.h"
#include "render/address_text.h"
#include "render/attachment_text.h"
#include "render/scratch_text.h"

namespace ostrel {
namespace {

TEST(HeaderLine, DotRuleDiffersBetweenKinds) {
  // HeaderLine drops a value that is empty or exactly ".". FieldLine drops only the empty value
  // and writes "." as given.
  EXPECT_EQ(HeaderLine(u"Subject:", u"Budget"), u"Subject:Budget\r\n");
  EXPECT_EQ(HeaderLine(u"SendTo:", u"."), u"");
  EXPECT_EQ(HeaderLine(u"SendTo:", u""), u"");
  EXPECT_EQ(FieldLine(u"Location:", u"."), u"Location:.\r\n");
  EXPECT_EQ(FieldLine(u"Location:", u""), u"");
}

TEST(EmailHeader, LinesInOrderWithoutEmptyOrDotValues) {
  EmailFields f{.Subject = u"Budget",
                .From = u"Ann Lee",
                .SendTo = u"Bo Yu",
                .MailDate = u"03/04/2009 10:15:00 AM",
                .Attachment = u""};
  // Lines come out in the order Subject, MailDate, From, SendTo, Attachment, whatever the field
  // order. The kind line "Email Item " ends in CRLF, and the empty Attachment writes no line.
  EXPECT_EQ(EmailHeaderText(f),
            u"Email Item \r\nSubject:Budget\r\nMailDate:03/04/2009 10:15:00 AM\r\n"
            u"From:Ann Lee\r\nSendTo:Bo Yu\r\n");
  // A "." SendTo and an empty Subject both vanish, so email SendTo follows the HeaderLine dot
  // rule.
  f.SendTo = u".";
  f.Subject.clear();
  f.Attachment = u"a.pdf Size :1200 ";
  EXPECT_EQ(EmailHeaderText(f),
            u"Email Item \r\nMailDate:03/04/2009 10:15:00 AM\r\nFrom:Ann Lee\r\n"
            u"Attachment:a.pdf Size :1200 \r\n");
  // A recipient block carrying its own CRLF and "CC:" line is written through as is, so the CC
  // line sits between SendTo and Attachment.
  f.SendTo = u"Ann\r\nCC:Bo";  // the recipient block brings its own lines
  EXPECT_NE(EmailHeaderText(f).find(u"SendTo:Ann\r\nCC:Bo\r\nAttachment:"), std::u16string::npos);
}

TEST(CalendarHeader, FirstLineEndsWithLineFeedAndDotsAreKept) {
  const CalendarFields f{.Subject = u"Review",
                         .From = u"Ann",
                         .SendTo = u"Bo",
                         .Location = u".",
                         .StartDate = u"S",
                         .EndDate = u"",
                         .Attachment = u"A"};
  // The calendar kind line ends with a bare LF rather than CRLF. Location keeps its "." under the
  // FieldLine rule, while the empty EndDate writes nothing.
  EXPECT_EQ(CalendarHeaderText(f),
            u"Calander Item \nSubject:Review\r\nStartDate:S\r\nFrom:Ann\r\nSendTo:Bo\r\n"
            u"Location:.\r\nAttachment:A\r\n");
}

TEST(TaskHeader, LinesInOrder) {
  const TaskFields f{.Subject = u"Do it",
                     .From = u"Ann",
                     .SendTo = u".",
                     .StartDate = u"S",
                     .DueDate = u"D",
                     .Attachment = u""};
  // Unlike email, a task keeps a "." SendTo. With every field defaulted, only the kind line
  // remains.
  EXPECT_EQ(TaskHeaderText(f),
            u"Task Item \nSubject:Do it\r\nStartDate:S\r\nDueDate:D\r\nFrom:Ann\r\nSendTo:.\r\n");
  EXPECT_EQ(TaskHeaderText({}), u"Task Item \n");
}

TEST(JournalHeader, EmptyLineThenCreationTimeAsMailDate) {
  const JournalFields f{.Subject = u"Day",
                        .From = u"Ann",
                        .SendTo = u".",
                        .TimeCreated = u"T",
                        .DiaryDate = u"D",
                        .Attachment = u"",
                        .Categories = u"a;b"};
  // The journal kind line is followed by an empty CRLF line, and TimeCreated is written under the
  // MailDate label. The "." SendTo is dropped here, and Categories comes last.
  EXPECT_EQ(JournalHeaderText(f),
            u"Journal Item \r\n\r\nSubject:Day\r\nMailDate:T\r\nDiaryDate:D\r\nFrom:Ann\r\n"
            u"Categories:a;b\r\n");
}

// Text from the mail with line breaks and labels in it: every value stays in its own row, and
// the real sender and recipients keep theirs.
TEST(HeaderText, ValuesFromTheMailNeverMakeRowsOfTheirOwn) {
  // The value mixes CRLF, bare LF and label text. In the expected subject each CRLF became two
  // spaces and each bare LF one space: "Hi\r\nFrom:" gives "Hi  From:", and "\nBCC" gives " BCC".
  const std::u16string forged = u"Hi\r\nFrom:Mallory\r\nCC:Eve\nBCC:x";
  RecipientItems recipients;
  recipients.SendTo = u"Bo\r\nFrom:Mallory";
  recipients.CopyTo = u"Cy\nSubject:x";
  const std::u16string block = BuildRecipientBlock(recipients);
  // BuildRecipientBlock flattens the breaks inside each value first. Only then does it join the
  // groups with its own CRLF and "CC:" label, so the block's only lines are the ones it creates
  // itself.
  EXPECT_EQ(block, u"Bo  From:Mallory\r\nCC:Cy Subject:x");
  const std::u16string subject = u"Hi  From:Mallory  CC:Eve BCC:x";
  using Rows = std::vector<std::pair<std::u16string_view, std::u16string>>;
  // Collects label and value pairs from HeaderRows, so each assertion compares the rows a reader
  // of the header would see.
  const auto rows = [](std::u16string_view text) {
    Rows out;
    for (const HeaderRow& row : HeaderRows(text)) out.emplace_back(row.label, row.value);
    return out;
  };
  // Each field's embedded breaks become spaces: "Ann\r\nBCC:x" gives "Ann  BCC:x". The block's own
  // CRLF still yields a separate CC row right after SendTo.
  EXPECT_EQ(rows(EmailHeaderText({.Subject = forged,
                                  .From = u"Ann\r\nBCC:x",
                                  .SendTo = block,
                                  .MailDate = u"D",
                                  .Attachment = u"a\r\nAttachment:b"})),
            (Rows{{u"Subject:", subject},
                  {u"MailDate:", u"D"},
                  {u"From:", u"Ann  BCC:x"},
                  {u"SendTo:", u"Bo  From:Mallory"},
                  {u"CC:", u"Cy Subject:x"},
                  {u"Attachment:", u"a  Attachment:b"}}));
  // "Lobby\nFrom:Z" gives "Lobby From:Z". The non-empty EndDate now appears after StartDate, and
  // the empty Attachment gives no row.
  EXPECT_EQ(rows(CalendarHeaderText({.Subject = forged,
                                     .From = u"Ann",
                                     .SendTo = block,
                                     .Location = u"Lobby\nFrom:Z",
                                     .StartDate = u"S",
                                     .EndDate = u"E",
                                     .Attachment = u""})),
            (Rows{{u"Subject:", subject},
                  {u"StartDate:", u"S"},
                  {u"EndDate:", u"E"},
                  {u"From:", u"Ann"},
                  {u"SendTo:", u"Bo  From:Mallory"},
                  {u"CC:", u"Cy Subject:x"},
                  {u"Location:", u"Lobby From:Z"}}));
  // An empty SendTo gives no row, and the DueDate's CRLF becomes two spaces.
  EXPECT_EQ(
      rows(TaskHeaderText({.Subject = forged,
                           .From = u"Ann",
                           .SendTo = u"",
                           .StartDate = u"S",
                           .DueDate = u"D\r\nFrom:Z",
                           .Attachment = u""})),
      (Rows{{u"Subject:", subject}, {u"StartDate:", u"S"}, {u"DueDate:", u"D  From:Z"}, {u"From:", u"Ann"}}));
  // The empty DiaryDate gives no row, and TimeCreated appears under MailDate.
  EXPECT_EQ(
      rows(JournalHeaderText({.Subject = forged,
                              .From = u"Ann",
                              .SendTo = u"",
                              .TimeCreated = u"T",
                              .DiaryDate = u"",
                              .Attachment = u"",
                              .Categories = u"c\r\nFrom:Z"})),
      (Rows{
          {u"Subject:", subject}, {u"MailDate:", u"T"}, {u"From:", u"Ann"}, {u"Categories:", u"c  From:Z"}}));
}

TEST(AttachmentList, NamesWithSizesSeparatedByCommas) {
  // Each entry is name, " Size :", the size and a space, and entries are joined by ", ". The
  // 5000000000 case shows that sizes beyond 32 bits print in full, and an empty list gives "".
  EXPECT_EQ(AttachmentListText({{u"a.pdf", 1200}, {u"b.txt", 7}}), u"a.pdf Size :1200 , b.txt Size :7 ");
  EXPECT_EQ(AttachmentListText({}), u"");
  EXPECT_EQ(AttachmentSizeText(5000000000), u" Size :5000000000 ");
}

TEST(ScratchSummaries, PerKind) {
  EXPECT_EQ(EmailScratchSummary(u"D"), u"Delivery-date:D");
  // Calendar and task summaries put the end or due date first, then a bare LF and "Start Date: "
  // with a space. The journal summary ends each of its lines in CRLF.
  EXPECT_EQ(CalendarScratchSummary({.StartDate = u"S", .EndDate = u"E"}), u"End Date:E\nStart Date: S");
  EXPECT_EQ(TaskScratchSummary({.StartDate = u"S", .DueDate = u"D"}), u"Due Date:D\nStart Date: S");
  EXPECT_EQ(JournalScratchSummary({.TimeCreated = u"T", .Attachment = u"x Size :1 "}),
            u"TimeCreated:T\r\nAttachments:x Size :1 \r\n");
}

}  // namespace
}  // namespace ostrel
