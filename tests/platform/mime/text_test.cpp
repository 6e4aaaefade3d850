// Text bodies: character sets and plain text layout.
#include <gtest/gtest.h>

#include <string>

#include "mime_test_support.h"
#include "platform/mime/mime_message.h"

using namespace mime_test;

namespace {

// A charset label, bytes in that charset, and the UTF-8 text they must convert to.
struct CharsetCase {
  const char* charset;
  std::string bytes;
  std::string utf8;
};

std::ostream& operator<<(std::ostream& os, const CharsetCase& c) { return os << c.charset; }

class Charsets : public testing::TestWithParam<CharsetCase> {};

// The label is quoted in the header. not_whole must stay empty, so even the unknown and
// mislabelled cases must not count as unreadable.
TEST_P(Charsets, TextArrivesAsUtf8) {
  const CharsetCase& c = GetParam();
  const mime::Conversion conv =
      mime::ConvertMessage(MessageWith(std::string("text/plain; charset=\"") + c.charset + "\"", c.bytes));
  EXPECT_EQ(PlainText(conv.richtext), c.utf8);
  EXPECT_TRUE(conv.not_whole.empty());
}

// Undefined byte 0x81 in windows-1252 gives nothing, so that case's text ends in a space. For an
// unknown label the bytes are read as Windows-1252. Bytes that are valid UTF-8 are read as UTF-8
// even when the label says us-ascii or koi8-r.
INSTANTIATE_TEST_SUITE_P(Mail, Charsets,
                         testing::Values(CharsetCase{"utf-8",
                                                     "Gr\xC3\xBC\xC3\x9F"
                                                     "e \xF0\x9F\x98\x80",
                                                     "Grüße 😀"},
                                         CharsetCase{"ISO-8859-1",
                                                     "Gr\xFC\xDF"
                                                     "e",
                                                     "Grüße"},
                                         CharsetCase{"iso-8859-2", "\xA3\xF3\x64\xBC", "Łódź"},
                                         CharsetCase{"ISO-8859-15", "\xA4 \xBD", "€ œ"},
                                         CharsetCase{"windows-1252", "\x80 \x93q\x94 \x81", "€ “q” "},
                                         CharsetCase{"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
                                         CharsetCase{"windows-1250", "\x8A\x9A", "Šš"},
                                         CharsetCase{"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4", "Привет"},
                                         CharsetCase{"Shift_JIS", "\x93\xFA\x96\x7B\x8C\xEA", "日本語"},
                                         CharsetCase{"iso-2022-jp", "\x1B$BF|K\\8l\x1B(B", "日本語"},
                                         CharsetCase{"gb18030", "\xD6\xD0\xCE\xC4", "中文"},
                                         CharsetCase{"gb2312", "\xD6\xD0\xCE\xC4", "中文"},
                                         // A label that names no known character set, or the wrong one.
                                         CharsetCase{"x-unknown-set", "na\xEFve", "naïve"},
                                         CharsetCase{"us-ascii", "caf\xC3\xA9", "café"},
                                         CharsetCase{"koi8-r", "caf\xC3\xA9", "café"}));

// 0x82 is a Shift_JIS lead byte followed by a space, and 0xFF cannot start a character. Both give
// U+FFFD and a single "characters not readable" reason, and only the readable prefix is checked
// exactly.
TEST(PlainText, CharactersThatCannotBeReadAreReplacedAndNamed) {
  const mime::Conversion conv =
      mime::ConvertMessage(MessageWith("text/plain; charset=shift_jis", "ok \x82 \xFF"));
  EXPECT_EQ(PlainText(conv.richtext).substr(0, 3), "ok ");
  EXPECT_TRUE(Contains(conv.richtext, "\xEF\xBF\xBD"));
  EXPECT_EQ(conv.not_whole, std::vector<std::string>{"characters not readable"});
}

// Four lines give four blocks, the empty line included. The final CR LF adds no empty paragraph,
// and leading spaces and the tab stay as written.
TEST(PlainText, EveryLineIsAParagraphAndBlankLinesStay) {
  const std::string markup =
      mime::ConvertMessage(MessageWith("text/plain", "first\r\nsecond\r\n\r\n  indented\ttab\r\n")).richtext;
  EXPECT_EQ(PlainText(markup), "first\nsecond\n\n  indented\ttab");
  EXPECT_EQ(Parsed(markup).blocks.size(), 4u);
}

// In quoted-printable, "=" before a line end is a soft break that joins "soft" and "break". In
// base64 the line end is skipped before decoding.
TEST(PlainText, QuotedPrintableAndBase64AreDecoded) {
  EXPECT_EQ(PlainText(mime::ConvertMessage(MessageWith("text/plain; charset=utf-8",
                                                       "soft=\r\nbreak caf=C3=A9", "quoted-printable"))
                          .richtext),
            "softbreak café");
  EXPECT_EQ(
      PlainText(
          mime::ConvertMessage(MessageWith("text/plain; charset=utf-8", "aMOpbGxv\r\n", "base64")).richtext),
      "héllo");
}

// A line ending in a space is soft and joins the next. The leading space of " two" is stuffing and
// is removed, and the quote marks go. The quoted paragraph is indented to 1.5in instead.
TEST(PlainText, FlowedWithoutDelSpKeepsTheSpace) {
  const std::string markup =
      mime::ConvertMessage(MessageWith("text/plain; format=flowed", "one \r\n two\r\n>quoted \r\n>more\r\n"))
          .richtext;
  // " two" was space-stuffed; the soft break's space stays without delsp.
  EXPECT_EQ(PlainText(markup), "one two\nquoted more");
  EXPECT_TRUE(Contains(markup, "leftmargin='1.5000in'"));
}

// A message with no empty line before its end, a body without a final line end, and bare LF line
// ends are all complete, and their markup must parse.
TEST(PlainText, MessagesWithoutBodyOrFinalLineEndAreWhole) {
  for (const std::string message :
       {"From: a@example.com\r\nSubject: no body", "From: a@example.com\r\n\r\nlast line without end",
        "Content-Type: text/plain\n\nunix line ends\n"}) {
    const mime::Conversion conv = mime::ConvertMessage(message);
    EXPECT_TRUE(conv.not_whole.empty()) << message << ": " << conv.not_whole[0];
    Parsed(conv.richtext);
  }
}

}  // namespace
