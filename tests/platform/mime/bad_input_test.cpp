// Damaged, hostile and secured messages: the readable rest, the named reasons, no crash.
#include <gtest/gtest.h>
#include <glib.h>

#include <string>
#include <vector>

#include "mime_test_support.h"
#include "platform/mime/mime_message.h"

using namespace mime_test;

namespace {

// A message of multiparts nested depth deep, with a text part at every level.
std::string Nested(int depth) {
  std::string m = "From: a@example.com\r\nSubject: Deep\r\nMIME-Version: 1.0\r\n";
  std::string tail;
  for (int i = 0; i < depth; ++i) {
    const std::string b = "b" + std::to_string(i);
    m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n--" + b +
         "\r\nContent-Type: text/plain\r\n\r\nlevel " + std::to_string(i) + "\r\n--" + b + "\r\n";
    tail = "\r\n--" + b + "--\r\n" + tail;
  }
  m += "Content-Type: text/plain\r\n\r\nbottom" + tail;
  return m;
}

TEST(BadInput, FiftyNestedMultipartsAreReadWhole) {
  const mime::Conversion conv = mime::ConvertMessage(Nested(50));
  const std::string plain = PlainText(conv.richtext);
  EXPECT_TRUE(Contains(plain, "level 0\nlevel 1\n")) << plain.substr(0, 200);
  EXPECT_TRUE(Contains(plain, "level 49\nbottom"));
  EXPECT_TRUE(conv.not_whole.empty());
}

TEST(BadInput, NestingBeyondTheLimitIsNamedAndTheRestShown) {
  const mime::Conversion conv = mime::ConvertMessage(Nested(3000));
  const std::string plain = PlainText(conv.richtext);
  EXPECT_TRUE(Contains(plain, "level 0\nlevel 1\n"));
  EXPECT_FALSE(Contains(plain, "bottom"));
  EXPECT_EQ(conv.not_whole, std::vector<std::string>{"damaged MIME: nesting too deep"});
}

TEST(BadInput, HugeInlinePictureIsAttachedInsteadOfDrawn) {
  // A PNG header saying 1x1 followed by 20 MB: too big to draw safely.
  std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 33);
  png.resize(20u << 20, 'x');
  gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
  std::string message =
      "From: a@example.com\r\nSubject: Big\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/related; boundary=\"r\"\r\n\r\n--r\r\nContent-Type: text/html\r\n\r\n"
      "<p>before <img src=\"cid:big\"> after</p>\r\n--r\r\nContent-Type: image/png; name=\"big.png\"\r\n"
      "Content-ID: <big>\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  message += b64;
  g_free(b64);
  message += "\r\n--r--\r\n";
  const mime::Conversion conv = mime::ConvertMessage(message);
  EXPECT_EQ(PlainText(conv.richtext), "before \n[picture not shown: big.png, 20 MB, attached]\nafter");
  EXPECT_FALSE(Contains(conv.richtext, "<png>"));
  ASSERT_EQ(conv.attachments.size(), 1u);
  EXPECT_EQ(conv.attachments[0].file_name, "big.png");
  EXPECT_TRUE(conv.attachments[0].data == png);
  EXPECT_EQ(conv.not_whole, std::vector<std::string>{"picture not shown"});
}

TEST(BadInput, DeeplyNestedHtmlKeepsItsText) {
  std::string html;
  for (int i = 0; i < 100000; ++i) html += "<div><span>";
  html += "deep text";
  const mime::Conversion conv = mime::ConvertMessage(MessageWith("text/html", html));
  EXPECT_EQ(PlainText(conv.richtext), "deep text");
}

TEST(BadInput, LargeHtmlIsReadInPiecesWithoutLosingText) {
  std::string html;
  for (int i = 0; i < 60000; ++i) html += "<p>paragraph <b>" + std::to_string(i) + "</b></p>\r\n";
  const mime::Conversion conv = mime::ConvertMessage(MessageWith("text/html", html));
  const std::string plain = PlainText(conv.richtext);
  EXPECT_TRUE(Contains(plain, "paragraph 0\nparagraph 1\n"));
  EXPECT_TRUE(Contains(plain, "paragraph 30000\n"));
  EXPECT_TRUE(plain.ends_with("paragraph 59999"));
}

TEST(BadInput, GarbageNeverCrashesAndStaysWellFormed) {
  std::vector<std::string> inputs = {
      "",
      "\r\n\r\n",
      std::string(1000, '\0'),
      "no headers at all \xFF\xFE",
      "Content-Type: multipart/mixed\r\n\r\n--\r\n--\r\n",
      "Content-Type: multipart/alternative; boundary=x\r\n\r\n--x\r\n\r\n--x--",
      "Content-Type: text/html\r\n\r\n<table><tr><td colspan=99999 rowspan=-4>x",
      "Content-Type: message/rfc822\r\n\r\nContent-Type: message/rfc822\r\n\r\n"};
  std::string noise;
  for (int i = 0; i < 5000; ++i) noise.push_back(static_cast<char>((i * 7919) & 0xFF));
  inputs.push_back(noise);
  for (const std::string& input : inputs) {
    const mime::Conversion conv = mime::ConvertMessage(input);
    Parsed(conv.richtext);
    for (const mime::Attachment& a : conv.attachments) EXPECT_FALSE(a.file_name.empty());
  }
}

// DER of one element.
std::string Tlv(unsigned char tag, const std::string& content) {
  std::string out(1, static_cast<char>(tag));
  if (content.size() < 0x80) {
    out.push_back(static_cast<char>(content.size()));
  } else {
    out += "\x82";
    out.push_back(static_cast<char>(content.size() >> 8));
    out.push_back(static_cast<char>(content.size() & 0xFF));
  }
  return out + content;
}

// BER with indefinite lengths, as Outlook writes them.
std::string Indefinite(unsigned char tag, const std::string& content) {
  return std::string(1, static_cast<char>(tag)) + "\x80" + content + std::string(2, '\0');
}

const std::string kSignedDataOid = Tlv(0x06, "\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02");
const std::string kDataOid = Tlv(0x06, "\x2A\x86\x48\x86\xF7\x0D\x01\x07\x01");

std::string SmimeMessage(const std::string& smime_type, const std::string& der) {
  gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(der.data()), der.size());
  std::string m =
      MessageWith("application/pkcs7-mime" + (smime_type.empty() ? "" : "; smime-type=" + smime_type) +
                      "; name=smime.p7m",
                  std::string(b64) + "\r\n", "base64");
  g_free(b64);
  return m;
}

TEST(Secured, SmimeSignedDataShowsItsContent) {
  const std::string inner = "Content-Type: text/plain\r\n\r\nSigned inside.\r\n";
  const std::string der = Tlv(
      0x30, kSignedDataOid +
                Tlv(0xA0, Tlv(0x30, Tlv(0x02, "\x01") + Tlv(0x31, "") +
                                        Tlv(0x30, kDataOid + Tlv(0xA0, Tlv(0x04, inner))) + Tlv(0x31, ""))));
  const std::string half = inner.substr(0, 10), rest = inner.substr(10);
  const std::string ber = Indefinite(
      0x30,
      kSignedDataOid +
          Indefinite(
              0xA0,
              Indefinite(
                  0x30,
                  Tlv(0x02, "\x01") + Tlv(0x31, "") +
                      Indefinite(0x30, kDataOid + Indefinite(0xA0, Indefinite(0x24, Tlv(0x04, half) +
                                                                                        Tlv(0x04, rest)))))));
  // Some clients leave out the smime-type; the content says what it is.
  for (const auto& [smime_type, encoded] :
       {std::pair{"signed-data", der}, std::pair{"signed-data", ber}, std::pair{"", der}}) {
    const mime::Conversion conv = mime::ConvertMessage(SmimeMessage(smime_type, encoded));
    EXPECT_EQ(PlainText(conv.richtext),
              "This message was digitally signed (S/MIME); the signature was not verified.\nSigned inside.");
    EXPECT_TRUE(conv.is_signed);
    EXPECT_TRUE(conv.not_whole.empty());
  }
}

TEST(Secured, UnreadableSignedDataIsAttachedAndNamed) {
  const mime::Conversion conv = mime::ConvertMessage(SmimeMessage("signed-data", "\x30\x03\x02\x01"));
  EXPECT_TRUE(conv.is_signed);
  EXPECT_EQ(conv.not_whole, std::vector<std::string>{"signed content not readable"});
  ASSERT_EQ(conv.attachments.size(), 1u);
  EXPECT_EQ(conv.attachments[0].file_name, "smime.p7m");
}

TEST(Secured, SmimeEnvelopedDataIsANotice) {
  const mime::Conversion conv =
      mime::ConvertMessage(SmimeMessage("enveloped-data", std::string("\x30\x03\x02\x01\x00", 5)));
  EXPECT_TRUE(conv.is_encrypted);
  EXPECT_EQ(conv.not_whole, std::vector<std::string>{"encrypted body"});
  EXPECT_EQ(PlainText(conv.richtext),
            "This message is encrypted. Its content cannot be shown; the encrypted content is attached as "
            "smime.p7m.");
  ASSERT_EQ(conv.attachments.size(), 1u);
  EXPECT_EQ(conv.attachments[0].data, std::string("\x30\x03\x02\x01\x00", 5));
}

}  // namespace
