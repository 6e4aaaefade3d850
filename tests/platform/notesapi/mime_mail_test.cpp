// Native MIME mail in the stand-in: a message split into MIME part items is read back whole,
// and the API hands out its headers as text and dates and its body as rich text.
#include <gtest/gtest.h>

#include "notes_fixture.h"
#include "platform/notesapi/handles.h"
#include "platform/notesapi/lnmime.h"
#include "platform/notesapi/mime_items.h"
#include "platform/notesapi/mime_part.h"

namespace ostrel::test {
namespace {

// Copies the buffer so that comparisons are made by content.
std::string Text(const LNString& s) { return s.GetBuf(); }

// Builds depth nested multipart/mixed levels, with boundaries n0, n1 and so on, around one
// text/plain part. The closing lines are prepended, so the innermost boundary closes first. The
// case for depth 50 expects 101 Body items.
std::string Nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    const std::string b = "n" + std::to_string(i);
    open += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n--" + b + "\r\n";
    close = "\r\n--" + b + "--\r\n" + close;
  }
  return "Subject: deep\r\nMIME-Version: 1.0\r\n" + open + "Content-Type: text/plain\r\n\r\ninnermost" +
         close;
}

struct SplitCase {
  const char* what;
  std::string message;
  // The count of items named "Body" that MimeNoteItems produces for the message.
  std::size_t body_items;  // "Body" items the split makes
};

// This message has itemised headers, a multipart/alternative body with prolog text before the
// first boundary, and an epilogue after the closing one. Other tests index its items by position.
const std::string kAlternative =
    "From: Ann Lee <ann@example.com>\r\nTo: bo@example.com, Carl Yu <carl@example.com>\r\n"
    "Subject: Lunch\r\nDate: Thu, 12 Mar 2009 14:05:09 +0100\r\nReceived: from mx1 by mx2\r\n"
    "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n"
    "This is a multi-part message.\r\n--alt\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nSee you at "
    "noon.\r\n"
    "--alt\r\nContent-Type: text/html\r\n\r\n<p>See you at <b>noon</b>.</p>\r\n--alt--\r\nepilogue\r\n";

// The cases cover bare LF line ends, a missing closing boundary, boundary text in mid-line, a
// message with headers only, deep nesting, and a 200000-byte part.
std::vector<SplitCase> SplitCases() {
  return {
      {"one text part", "Subject: a\r\nContent-Type: text/plain\r\n\r\nhello\r\n", 1},
      {"alternative with prolog and epilog", kAlternative, 4},
      {"line feeds only", "Subject: a\nContent-Type: multipart/mixed; boundary=b\n\n--b\n\nx\n--b--\n", 3},
      {"no closing boundary",
       "Subject: a\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nx\r\n--b\r\n\r\ny", 3},
      {"boundary text inside a body line",
       "Subject: a\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nx --b y\r\n--b--\r\n", 3},
      {"headers only", "Subject: a\r\nX-Mailer: m\r\n\r\n", 1},
      {"nested 50 deep", Nested(50), 101},
      {"a part too large for one record",
       "Subject: a\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\n" +
           std::string(200000, 'x') + "\r\n--b--\r\n",
       3},
  };
}

class MimeMailTest : public NotesTest {
 protected:
  // Writes the message as one note and reads its items back in the store's order.
  std::string Rebuilt(const std::string& message, std::size_t* body_items) {
    // The note goes through MakeDatabase and is loaded back through lnapi::Store directly, not the
    // LN* classes. RebuildMessage then joins its items, and it must report no faults.
    const NsfNote note = MimeNoteItems(message);
    *body_items = 0;
    for (const NsfItem& item : note.items) *body_items += item.name == "Body";
    const std::string path = MakeDatabase({note}, {});
    std::shared_ptr<lnapi::Store> store;
    EXPECT_EQ(lnapi::Store::Open(path, &store), LNNOERROR);
    lnapi::NoteRow row;
    EXPECT_EQ(store->LoadNote(ids_[0], &row), LNNOERROR);
    const auto body = lnapi::RebuildMessage(row.items, *store, ids_[0]);
    EXPECT_TRUE(body->faults.empty());
    return body->message;
  }

  LNDocument Open(const NsfNote& note) {
    db_ = OpenDatabase(MakeDatabase({note}, {}));
    LNDocument doc;
    EXPECT_EQ(db_.GetDocument(ids_[0], &doc), LNNOERROR);
    EXPECT_EQ(doc.Open(0), LNNOERROR);
    return doc;
  }

  LNDatabase db_;
};

// The message comes back byte for byte (the cases keep itemised headers before the body's own).
TEST_F(MimeMailTest, SplitMessagesAreRebuiltWhole) {
  for (const SplitCase& c : SplitCases()) {
    SCOPED_TRACE(c.what);
    std::size_t body_items = 0;
    std::string expected = c.message;
    // A message with no blank line after its headers is expected back with one CRLF appended.
    if (expected.find("\n\n") == std::string::npos && expected.find("\r\n\r\n") == std::string::npos)
      expected += "\r\n";
    EXPECT_EQ(Rebuilt(c.message, &body_items), expected);
    EXPECT_EQ(body_items, c.body_items);
  }
}

TEST_F(MimeMailTest, HeadersAreItemisedUnderNotesNames) {
  const NsfNote note = MimeNoteItems(kAlternative);
  std::vector<std::string> names;
  for (const NsfItem& item : note.items)
    if (item.name != "Body") names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"From", "SendTo", "Subject", "PostedDate", "Received",
                                             "$NoteHasNativeMIME"}));
  // Item 5 is the first Body part, the prolog. It keeps the MIME headers that were not itemised,
  // up to and including the blank line.
  const auto first = lnapi::DecodeMimePart(note.items[5].values[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->headers,
            "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n");
  EXPECT_EQ(first->type, lnapi::MimePartType::Prolog);
  const auto second = lnapi::DecodeMimePart(note.items[6].values[0]);
  ASSERT_TRUE(second);
  // The boundary carries the CRLF before its dashes, so the part's body ends without the line
  // break that precedes the next boundary.
  EXPECT_EQ(second->boundary, "\r\n--alt\r\n");
  EXPECT_EQ(second->headers, "Content-Type: text/plain; charset=utf-8\r\n\r\n");
  EXPECT_EQ(second->body, "See you at noon.");
}

TEST_F(MimeMailTest, RecordsOfBadLengthAreRefused) {
  lnapi::MimePart part;
  part.boundary = "\r\n--b\r\n";
  part.headers = "H: v\r\n\r\n";
  part.body = "body";
  const std::string record = *lnapi::EncodeMimePart(part);
  // 19 is the boundary (7 bytes), headers (8) and body (4) after the fixed record header.
  EXPECT_EQ(record.size(), lnapi::kMimePartHeaderBytes + 19);
  const auto back = lnapi::DecodeMimePart(record);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->flags, lnapi::kMimeHasBoundary | lnapi::kMimeHasHeaders);
  EXPECT_EQ(back->boundary + back->headers + back->body, part.boundary + part.headers + part.body);
  // A record one byte short is refused, as is a record cut to 19 bytes.
  EXPECT_FALSE(lnapi::DecodeMimePart(record.substr(0, record.size() - 1)));
  EXPECT_FALSE(lnapi::DecodeMimePart(record.substr(0, 19)));
  // A body of exactly kMimePartMaxData bytes plus the boundary and headers exceeds the limit, so
  // encoding fails.
  part.body = std::string(lnapi::kMimePartMaxData, 'x');
  EXPECT_FALSE(lnapi::EncodeMimePart(part));
}

TEST_F(MimeMailTest, HeaderItemsReadAsTextAndDates) {
  LNDocument doc = Open(MimeNoteItems(kAlternative));
  LNText subject, send_to, from;
  ASSERT_EQ(doc.GetItem("Subject", &subject), LNNOERROR);
  EXPECT_EQ(Text(subject[0]), "Lunch");
  ASSERT_EQ(doc.GetItem("SendTo", &send_to), LNNOERROR);
  ASSERT_EQ(send_to.GetCount(), 2);
  EXPECT_EQ(Text(send_to[0]), "bo@example.com");
  ASSERT_EQ(doc.GetItem("From", &from), LNNOERROR);
  EXPECT_EQ(Text(from[0]), "Ann Lee <ann@example.com>");
  LNDatetimes posted;
  ASSERT_EQ(doc.GetItem("PostedDate", &posted), LNNOERROR);
  LNString when;
  ASSERT_EQ(posted.GetText(&when), LNNOERROR);
  EXPECT_EQ(Text(when), "03/12/2009 02:05:09 PM +01:00");
  // The stored value keeps the date in ISO form with its +01:00 zone, rather than converting it to
  // another zone.
  EXPECT_EQ(posted.Data()->values, (std::vector<std::string>{"2009-03-12T14:05:09+01:00"}));  // its zone kept
  EXPECT_EQ(doc.GetItemType("Received"), LNITEMTYPE_TEXT);
}

TEST_F(MimeMailTest, BodyReadsAsRichTextAndLargePartObjectsAreNoAttachments) {
  NsfNote note = MimeNoteItems(
      "Subject: big\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
      "Content-Type: text/plain\r\n\r\nfirst words " +
      std::string(100000, 'y') + "\r\n--b--\r\n");
  // The 100000-byte part is stored as one attachment record, yet GetAttachments must not list it.
  ASSERT_EQ(note.attachments.size(), 1u);
  LNDocument doc = Open(note);
  EXPECT_EQ(doc.GetItemType("Body"), LNITEMTYPE_RICHTEXT);
  LNRichText body;
  ASSERT_EQ(doc.GetItem("Body", &body), LNNOERROR);
  EXPECT_TRUE(GetMimeNotWholeReasons(body).empty());
  LNString text;
  body.GetText(&text);
  EXPECT_NE(Text(text).find("first words yyy"), std::string::npos);
  LNItemArray attachments;
  ASSERT_EQ(doc.GetAttachments(&attachments), LNNOERROR);
  EXPECT_EQ(attachments.GetCount(), 0);
  // Read again, the note keeps the conversion it made.
  const lnapi::MimeBody* before = body.Data()->mime.get();
  ASSERT_EQ(doc.RefreshObjectFromNoteHandle(), LNNOERROR);
  LNRichText again;
  ASSERT_EQ(doc.GetItem("Body", &again), LNNOERROR);
  EXPECT_EQ(again.Data()->mime.get(), before);
}

TEST_F(MimeMailTest, UnreadablePartsAreNamedAndTheRestIsRead) {
  NsfNote note = MimeNoteItems(kAlternative);
  // Item 6 holds the text/plain part, as the itemising test shows; replacing it with text that is
  // no part record leaves the HTML part readable.
  note.items[6].values[0] = "broken";  // the text/plain part
  LNDocument doc = Open(note);
  LNRichText body;
  ASSERT_EQ(doc.GetItem("Body", &body), LNNOERROR);
  EXPECT_EQ(GetMimeNotWholeReasons(body), (std::vector<std::string>{"MIME part of Body not readable"}));
  LNString text;
  body.GetText(&text);
  EXPECT_NE(Text(text).find("noon"), std::string::npos);
}

TEST_F(MimeMailTest, StoredDatesMayNameTheirZone) {
  struct Case {
    const char* stored;
    bool ok;
  };
  // Uppercase Z and negative half-hour offsets are accepted. In every accepted case GetHour stays
  // 14, so the stored wall-clock hour is not shifted by the zone.
  for (const Case& c : {Case{"2009-03-12T14:05:09+01:00", true}, Case{"2009-03-12T14:05:09-05:30", true},
                        Case{"2009-03-12T14:05:09Z", true}, Case{"2009-03-12T14:05:09+1", false},
                        Case{"14:05:09+01:00", true}, Case{"2009-03-12T14:05:09+25:00", false},
                        Case{"2009-03-12T14:05:09+01:0x", false}}) {
    SCOPED_TRACE(c.stored);
    LNDatetime d;
    ASSERT_EQ(LNDatetime::Parse(c.stored, &d), c.ok);
    if (c.ok) EXPECT_EQ(d.GetHour(), 14);
  }
}

}  // namespace
}  // namespace ostrel::test
