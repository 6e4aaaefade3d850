/*
 * Tests the text conversions: UTF-8 to and from UTF-16 with U+FFFD for bad input, the cp1252 ANSI
 * table, single-byte encoding with its line ending rules, line splitting, single-byte file round
 * trips and ASCII-only case folding.
 */
#include "platform/os/text.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace ostrel {
namespace {

TEST(Utf, RoundTripsEveryPlane) {
  // One character of each UTF-8 length from one to four bytes; the last lies beyond U+FFFF, so in
  // UTF-16 it is a surrogate pair.
  const std::u16string wide = u"A\u00e9\u03a9\u65e5\U0001F600z";
  EXPECT_EQ(Utf16ToUtf8(wide), "A\xC3\xA9\xCE\xA9\xE6\x97\xA5\xF0\x9F\x98\x80z");
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(wide)), wide);
}

TEST(Utf, InvalidInputBecomesReplacementWithoutLosingTheRest) {
  struct Case {
    std::string in;
    std::u16string want;
  } cases[] = {
      {"a\xFFz", u"a\uFFFDz"},        // stray byte
      {"a\xC3", u"a\uFFFD"},          // truncated sequence at the end
      {"\xC0\x80x", u"\uFFFDx"},      // overlong NUL
      {"\xED\xA0\x80y", u"\uFFFDy"},  // encoded surrogate
      {"\xE6\x97z", u"\uFFFDz"},      // sequence cut by an ASCII byte
  };
  // Each bad sequence becomes one U+FFFD and decoding resumes at the next byte, so the following
  // ASCII letter survives.
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.want) << c.in;
  // A lone high surrogate encodes as the three-byte UTF-8 form of U+FFFD.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(Ansi, Cp1252HighTableBothWays) {
  std::string all;
  for (int b = 0x80; b <= 0x9F; ++b) all.push_back(static_cast<char>(b));
  const std::u16string wide = AnsiToWide(all);
  ASSERT_EQ(wide.size(), 32u);
  // Indexes count from 0x80, so wide[0x19] is byte 0x99.
  EXPECT_EQ(wide[0x00], u'\u20AC');  // 0x80 euro
  EXPECT_EQ(wide[0x01], u'\u0081');  // undefined byte keeps its value
  EXPECT_EQ(wide[0x19], u'\u2122');  // 0x99 trade mark
  EXPECT_EQ(wide[0x1F], u'\u0178');  // 0x9F Y diaeresis
  EXPECT_EQ(WideToAnsi(wide), all);
  EXPECT_EQ(AnsiToWide("caf\xE9"), u"caf\u00e9");
  EXPECT_EQ(WideToAnsi(u"\u03a9\U0001F600!"),
            "?"
            "?!");  // one '?' per character, surrogates included
}

TEST(SingleByte, EncodingRules) {
  std::size_t lost = 99;
  // Every LF becomes CRLF, even one already after a CR, so "\r\n" encodes as "\r\r\n"; a lone CR
  // and U+00FF pass unchanged.
  EXPECT_EQ(EncodeSingleByte(u"a\nb\r\nc\rd\u00ff", &lost), "a\r\nb\r\r\nc\rd\xFF");
  EXPECT_EQ(lost, 0u);
  // A character above U+00FF must not cut the text: it becomes '?' and is counted.
  EXPECT_EQ(EncodeSingleByte(u"x\u03a9y\u65e5z", &lost), "x?y?z");
  EXPECT_EQ(lost, 2u);
}

TEST(SingleByte, DecodingAndLines) {
  // Decoding undoes that: CRLF becomes LF, so "\r\r\n" returns to "\r\n", and a lone CR stays.
  EXPECT_EQ(DecodeSingleByte("a\r\nb\rc\r\r\nd\xE9"), u"a\nb\rc\r\nd\u00e9");
  // Only LF splits; an empty line in the middle is kept, a final LF adds no empty line, and empty
  // text gives no lines.
  const auto lines = SplitLines(u"one\n\nthree\rx\nlast");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], u"");
  EXPECT_EQ(lines[2], u"three\rx");
  EXPECT_EQ(lines[3], u"last");
  EXPECT_EQ(SplitLines(u"a\n").size(), 1u);
  EXPECT_TRUE(SplitLines(u"").empty());
}

TEST(SingleByte, FileRoundTripKeepsEveryByteValue) {
  std::u16string text;
  for (char16_t c = 0; c <= 0xFF; ++c)
    if (c != u'\n' && c != u'\r') text.push_back(c);
  text += u"\nsecond line\n";
  const std::string path = test::MakeTempFolder() + "/f.txt";
  ASSERT_TRUE(WriteSingleByteFile(path, text));
  std::u16string back;
  ASSERT_TRUE(ReadSingleByteFile(path, back));
  EXPECT_EQ(back, text);
  EXPECT_FALSE(ReadSingleByteFile(path + ".missing", back));
  EXPECT_FALSE(WriteSingleByteFile("/nonexistent-dir/x", u"x"));
}

TEST(NoCase, AsciiOnly) {
  EXPECT_TRUE(EqualsNoCase(u"Vantor_PS_Printer", u"vantor_ps_PRINTER"));
  EXPECT_FALSE(EqualsNoCase(u"\u00c9", u"\u00e9"));
  EXPECT_FALSE(EqualsNoCase(u"abc", u"abcd"));
}

}  // namespace
}  // namespace ostrel
