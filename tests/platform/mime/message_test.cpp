// Whole messages: which part is shown, what is attached, and what is named as not whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mime_test_support.h"
#include "platform/mime/mime_message.h"

using namespace mime_test;

namespace {

// One fixture and what its conversion must give. shown is searched in order in the plain text.
// not_shown must be absent from the raw markup, so tags and attributes count as well. attachments
// and reasons must match exactly, in order.
struct MessageCase {
  const char* fixture;
  std::vector<std::string> shown;        // in this order in the plain text
  std::vector<std::string> not_shown;    // nowhere in the markup
  std::vector<std::string> attachments;  // "name|type"
  std::vector<std::string> reasons;
  bool is_signed = false;
  bool is_encrypted = false;
};

// Lets googletest print the fixture name when a parameterised case fails.
std::ostream& operator<<(std::ostream& os, const MessageCase& c) { return os << c.fixture; }

class MessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageTest, ShowsAttachesAndNames) {
  const MessageCase& c = GetParam();
  const mime::Conversion conv = mime::ConvertMessage(Fixture(c.fixture));
  const std::string plain = PlainText(conv.richtext);
  // at moves past each match, so every shown text must start after the end of the one before it.
  std::size_t at = 0;
  for (const std::string& text : c.shown) {
    const std::size_t found = plain.find(text, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << text << "\nin:\n" << plain;
    at = found + text.size();
  }
  for (const std::string& text : c.not_shown) EXPECT_FALSE(Contains(conv.richtext, text)) << text;
  std::vector<std::string> attached;
  for (const mime::Attachment& a : conv.attachments) attached.push_back(a.file_name + "|" + a.content_type);
  // Attachments are compared as "file_name|content_type" strings, so both the name and the type
  // must match.
  EXPECT_EQ(attached, c.attachments);
  EXPECT_EQ(conv.not_whole, c.reasons);
  EXPECT_EQ(conv.is_signed, c.is_signed);
  EXPECT_EQ(conv.is_encrypted, c.is_encrypted);
}

// Webmail shows its HTML alternative, not the plain one. An inline TIFF that cannot be drawn is
// attached and named as not shown. RFC 2231 file names are decoded. A body cut off before its
// closing boundary is still read but reported. Bytes not valid in the declared charset become
// U+FFFD and are reported. A PGP signature is announced, not shown, and the message marked signed.
// Encrypted content is attached as encrypted.asc and marked encrypted. A forwarded message is
// attached instead of shown.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, MessageTest,
    testing::Values(
        MessageCase{
            "webmail_alternative.eml",
            {"Quarterly report", "Hello Anna, see the old numbers.", "First item", "Second item",
             "Bullet one", "Quoted words", "Head", "Cell A", "Cell B", "Cell C", "Visit our site or this.",
             "line 1\n  line 2", "one\ntwo", "after form", "Café & crème – €"},
            {"PLAIN VERSION ONLY", "alert", "evil", "secret-input", "color: red", "javascript"},
            {},
            {}},
        MessageCase{
            "html_inline_images.eml",
            {"Logo: ", "remote: [picture: https://tracker.example/p.png] missing: [picture: cid:gone@x]",
             "[picture not shown: image/tiff]"},
            {},
            {"scan.tif|image/tiff", "spare.gif|image/gif"},  // the picture not drawn is attached
            {"picture not shown"}},
        MessageCase{"plain_1252.eml", {"Grüße – 5 €\nsecond line"}, {}, {}, {}},
        MessageCase{"japanese_iso2022jp.eml", {"日本語のテキスト"}, {}, {}, {}},
        MessageCase{"attachments_rfc2231.eml",
                    {"See the files."},
                    {"a=b"},
                    {"€ report.pdf|application/pdf", "notes ü.txt|text/plain",
                     "passwd|application/octet-stream", "attachment.zip|application/zip"},
                    {}},
        MessageCase{
            "reply_flowed.eml",
            {"Sounds good, see you then.\n\nOn Monday Anna wrote:\nWe meet at ten and discuss the plan.\n"
             "Older quoted text.\n-- \nBob"},
            {"&gt;"},
            {},
            {}},
        MessageCase{"missing_boundary.eml",
                    {"First part survives.", "Second part is cut off but readable"},
                    {},
                    {},
                    {"damaged MIME: missing closing boundary"}},
        MessageCase{"wrong_charset.eml",
                    {"café in UTF-8", "naïve in 1252", "bad \xEF\xBF\xBD byte"},
                    {},
                    {},
                    {"characters not readable"}},
        MessageCase{
            "pgp_signed.eml",
            {"This message was digitally signed (PGP); the signature was not verified.", "Signed words."},
            {"BEGIN PGP SIGNATURE"},
            {},
            {},
            true},
        MessageCase{
            "encrypted.eml",
            {"This message is encrypted. Its content cannot be shown; the encrypted content is attached as "
             "encrypted.asc."},
            {"BEGIN PGP MESSAGE", "Version: 1"},
            {"encrypted.asc|application/octet-stream"},
            {"encrypted body"},
            false,
            true},
        MessageCase{
            "forwarded.eml", {"See below."}, {"Inner body."}, {"Lunch _ Friday.eml|message/rfc822"}, {}},
        MessageCase{"broken_headers.eml", {"After the empty part."}, {}, {}, {}},
        // A calendar beside the text is attached; an inline picture of a mixed message is
        // drawn; the related root named by "start" draws its picture by Content-Location.
        MessageCase{"mixed_inline.eml",
                    {"Meeting on Friday.", "Root after picture:", "Inline text file."},
                    {"VCALENDAR", "[picture:"},
                    {"invite.ics|text/calendar"},
                    {}}));

// The GIF of the mixed message must come before the PNG of the related root. That PNG must follow
// the root's own text, so each picture appears where its part stands.
TEST(Message, PicturesOfMixedAndRelatedPartsAreDrawnInOrder) {
  const mime::Conversion conv = mime::ConvertMessage(Fixture("mixed_inline.eml"));
  const std::size_t gif = conv.richtext.find("<gif>"), png = conv.richtext.find("<png>");
  ASSERT_NE(gif, std::string::npos);
  ASSERT_NE(png, std::string::npos);
  EXPECT_LT(gif, png);
  EXPECT_LT(conv.richtext.find("Root after picture"), png);
}

// Attachment data must be the decoded bytes exactly, with no line-end conversion, in the order
// listed in the case above.
TEST(Message, AttachmentsAreByteIdentical) {
  const mime::Conversion conv = mime::ConvertMessage(Fixture("attachments_rfc2231.eml"));
  ASSERT_EQ(conv.attachments.size(), 4u);
  EXPECT_EQ(conv.attachments[0].data,
            std::string("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n"));
  EXPECT_EQ(conv.attachments[1].data, "a=b");  // the line end before a boundary is the boundary's
  EXPECT_EQ(conv.attachments[2].data, "x");
  EXPECT_EQ(conv.attachments[3].data.substr(0, 4), "PK\x05\x06");
}

// The attached message/rfc822 part must itself convert on its own, giving the inner body.
TEST(Message, ForwardedMessageIsAttachedWhole) {
  const mime::Conversion conv = mime::ConvertMessage(Fixture("forwarded.eml"));
  ASSERT_EQ(conv.attachments.size(), 1u);
  const mime::Conversion inner = mime::ConvertMessage(conv.attachments[0].data);
  EXPECT_EQ(PlainText(inner.richtext), "Inner body.");
}

// Only top-level block paragraphs are searched, so pictures inside table cells would not be
// counted here.
TEST(Message, InlinePictureIsDrawnWhereItStands) {
  const mime::Conversion conv = mime::ConvertMessage(Fixture("html_inline_images.eml"));
  const lnapi::RichDocument doc = Parsed(conv.richtext);
  std::vector<const lnapi::RichInline*> pictures;
  for (const auto& block : doc.blocks)
    for (const auto& in : block.paragraph.inlines)
      if (in.kind == lnapi::RichInline::Kind::Picture) pictures.push_back(&in);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->pictureFormat, "png");
  EXPECT_EQ(pictures[0]->pictureData.substr(0, 4), "\x89PNG");
  // The width of the HTML scales the 1x1 picture; the height follows.
  EXPECT_EQ(pictures[0]->width, 20);
  EXPECT_EQ(pictures[0]->height, 20);
}

}  // namespace
