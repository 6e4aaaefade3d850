/*
 * Checks the extra text made from a note's items that neither its kind's header nor its body
 * shows, and how that text fills a blank body. OtherItemsText turns such items into "Name: value"
 * lines, each ending in CRLF. It leaves out Body, items whose names start with "$", items that
 * hold only an empty string, and whatever the given ItemKind's header shows. WithOtherItems adds
 * that text to an ItemBody only when the body has no text, either as plain text or as an RTF
 * paragraph. Notes are built with the fixture's Note and item helpers and opened with OpenNote.
 */
#include "render/other_items_body.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace ostrel::test {
namespace {

using OtherItemsTest = EngineTest;

// A delivery failure report: a blank body, its content in items of its own.
std::vector<NsfItem> FailureReport() {
  return {TextItem("Form", {"NonDelivery Report"}),
          TextItem("Subject", {"DELIVERY FAILURE"}),
          TextItem("From", {"CN=Mail Router/O=Acme"}),
          TextItem("SendTo", {"CN=Jane Doe/O=Acme"}),
          DateItem("PostedDate", {"2014-08-08T13:18:33-04:00"}),
          TextItem("FailureReason", {"User bob.gone not listed"}),
          TextItem("IntendedRecipient", {"bob.gone@acme.example", "b.gone@acme.example"}),
          DateItem("DeliveredDate", {"2014-08-08T13:18:35-04:00"}),
          TextItem("$Revisions", {"x"}),
          TextItem("Empty", {""}),
          NumberItem("Importance", {"1"}),
          RichTextItem("Body", "<richtext><par/></richtext>")};
}

TEST_F(OtherItemsTest, ListsTheVisibleItemsThatNeitherTheHeaderNorTheBodyShows) {
  // For an Email, IntendedRecipient's two values are joined with ";", and DeliveredDate's 13:18:35
  // becomes 01:18:35 PM with its -04:00 offset kept. Form, Subject, From, SendTo and PostedDate do
  // not appear.
  EXPECT_EQ(OtherItemsText(OpenNote(Note(FailureReport())), ItemKind::Email),
            u"FailureReason: User bob.gone not listed\r\n"
            u"IntendedRecipient: bob.gone@acme.example;b.gone@acme.example\r\n"
            u"DeliveredDate: 08/08/2014 01:18:35 PM -04:00\r\n"
            u"Importance: 1\r\n");
  // What each kind's header shows is left out, and only that.
  const struct {
    ItemKind kind;
    std::u16string text;
  } kinds[] = {
      {ItemKind::Email,
       u"Location: Lobby\r\nDueDate: 03/04/2024\r\nCategories: Work\r\nSTARTDATETIME: 03/03/2024\r\n"},
      {ItemKind::Calendar, u"PostedDate: 03/02/2024\r\nDueDate: 03/04/2024\r\nCategories: Work\r\n"},
      {ItemKind::Task, u"PostedDate: 03/02/2024\r\nLocation: Lobby\r\nCategories: Work\r\n"},
      {ItemKind::Journal,
       u"PostedDate: 03/02/2024\r\nLocation: Lobby\r\nDueDate: 03/04/2024\r\nSTARTDATETIME: 03/03/2024\r\n"},
      {ItemKind::Contact, u""},
  };
  // Each row of kinds lists what is left of these five items for that kind. Email drops
  // PostedDate, Calendar drops Location and STARTDATETIME, Task drops DueDate and STARTDATETIME,
  // Journal drops Categories, and a Contact shows none of them.
  const LNDocument doc =
      OpenNote(Note({DateItem("PostedDate", {"2024-03-02"}), TextItem("Location", {"Lobby"}),
                     DateItem("DueDate", {"2024-03-04"}), TextItem("Categories", {"Work"}),
                     DateItem("STARTDATETIME", {"2024-03-03"})}));
  for (const auto& k : kinds) EXPECT_EQ(OtherItemsText(doc, k.kind), k.text) << static_cast<int>(k.kind);
}

TEST_F(OtherItemsTest, ABlankBodyGetsTheOtherItemsInTextAndRtf) {
  const LNDocument report = OpenNote(Note(FailureReport()));
  ItemBody text;
  text.plainText = u" \r\n";
  const ItemBody shown = WithOtherItems(report, ItemKind::Email, text);
  EXPECT_EQ(shown.isRtf, 0);
  EXPECT_TRUE(shown.plainText.starts_with(u"FailureReason: User bob.gone not listed\r\nIntendedRecipient: "))
      << std::string(shown.plainText.begin(), shown.plainText.end());

  ItemBody rtf;
  rtf.isRtf = 1;
  rtf.rtfText = u"{\\rtf1\\ansi{\\pict picture}\\par}";
  const LNDocument accented =
      OpenNote(Note({TextItem("Reason", {"caf\xC3\xA9 {x}\\"}), RichTextItem("Body", "<richtext/>")}));
  EXPECT_EQ(WithOtherItems(accented, ItemKind::Email, rtf).rtfText,
            u"{\\rtf1\\ansi{\\pict picture}\\par\\pard\\plain Reason: caf\\u233? \\{x\\}\\\\\\par }");
}

TEST_F(OtherItemsTest, ABodyWithTextAContactAndADocumentWithoutOtherItemsKeepTheirBody) {
  ItemBody body;
  body.plainText = u"Hello";
  EXPECT_EQ(WithOtherItems(OpenNote(Note(FailureReport())), ItemKind::Email, body).plainText, u"Hello");
  ItemBody blank;
  // Nothing is added for a Contact, just as OtherItemsText gives a Contact no text.
  EXPECT_EQ(WithOtherItems(OpenNote(Note(FailureReport())), ItemKind::Contact, blank).plainText, u"");
  EXPECT_EQ(WithOtherItems(OpenNote(Note({TextItem("Subject", {"s"}), TextItem("$Flag", {"1"})})),
                           ItemKind::Email, blank)
                .plainText,
            u"");
}

}  // namespace
}  // namespace ostrel::test
