/*
 * Tests LNString and LNStringTranslate: UTF-8 storage with byte lengths, Windows-1252 platform
 * text, and conversion to and from UTF-16 with LNCHARSET_UNICODE. They also check how translation
 * reports invalid input, unknown character sets and output buffers that are too small.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/notesapi/lncppapi.h"

namespace {

TEST(LNStringTest, HoldsUtf8WithByteLengthAndPlatformText) {
  LNString s(
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC \xE6\x97\xA5");  // "Grüße € 日"
  // GetBufLength counts bytes, not characters: the 9 characters need 2+2+2+1+1+3+1+3 = 15 bytes,
  // because ü and ß take two bytes each and € and 日 three.
  EXPECT_EQ(s.GetBufLength(), 15);
  EXPECT_FALSE(s.IsNull());
  // Windows-1252: ü, ß and € have bytes there, 日 does not.
  EXPECT_STREQ(s.GetPlatformTextPtr(),
               "Gr\xFC\xDF"
               "e \x80 ?");
  // A default LNString is null, yet GetBuf still gives an empty C string.
  LNString empty;
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(empty.GetBufLength(), 0);
  EXPECT_STREQ(empty.GetBuf(), "");
  LNString copy;
  // Setup copies only as many bytes as the given length: 3 of the 6.
  copy.Setup("abcdef", 3);
  EXPECT_STREQ(copy.GetBuf(), "abc");
  copy.Assign(s);
  EXPECT_TRUE(copy == s);
}

TEST(LNStringTranslateTest, RoundTripsThroughUtf16) {
  const std::u16string wide = u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600";
  LNString native;
  // The length is in bytes, two per UTF-16 unit. The emoji is a surrogate pair and comes out as
  // one four-byte UTF-8 sequence.
  ASSERT_EQ(LNStringTranslate(wide.data(), static_cast<LNINT>(wide.size() * 2), LNCHARSET_UNICODE, &native),
            LNNOERROR);
  EXPECT_STREQ(native.GetBuf(),
               "Gr\xC3\xBC\xC3\x9F"
               "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
  char16_t out[64];
  // Filling with 0xFF means the comparison passes only if the translation wrote a NUL unit after
  // the text.
  std::memset(out, 0xFF, sizeof out);
  ASSERT_EQ(LNStringTranslate(native, LNCHARSET_UNICODE, sizeof out, reinterpret_cast<char*>(out)),
            LNNOERROR);
  EXPECT_EQ(std::u16string(out), wide);  // NUL-terminated when it fits
}

TEST(LNStringTranslateTest, FailsCleanlyOnBadInputAndSmallBuffers) {
  LNString invalid;
  invalid.Setup("ab\xC3(", 4);  // a broken UTF-8 sequence
  char buf[16];
  EXPECT_EQ(LNStringTranslate(invalid, LNCHARSET_UNICODE, sizeof buf, buf), LNERR_TRANSLATE);
  // 0xD800 is a high surrogate with no low surrogate after it.
  const char16_t lone[] = {u'a', 0xD800, u'b'};
  LNString out("kept");
  EXPECT_EQ(LNStringTranslate(lone, sizeof lone, LNCHARSET_UNICODE, &out), LNERR_TRANSLATE);
  // 7 is not a character set the translator knows.
  EXPECT_EQ(LNStringTranslate(LNString("abc"), 7, sizeof buf, buf), LNERR_UNKNOWN_CHARSET);

  // Twice the byte length holds an ASCII text exactly, without room for the NUL; one byte
  // less is too small and nothing is written past the given size.
  char guard[10];
  std::memset(guard, 'G', sizeof guard);
  EXPECT_EQ(LNStringTranslate(LNString("abcd"), LNCHARSET_UNICODE, 8, guard), LNNOERROR);
  EXPECT_EQ(guard[8], 'G');
  std::memset(guard, 'G', sizeof guard);
  EXPECT_EQ(LNStringTranslate(LNString("abcd"), LNCHARSET_UNICODE, 7, guard), LNERR_BUFFER_TOO_SMALL);
  // On failure the buffer is left untouched, not even partly written.
  EXPECT_EQ(guard[0], 'G');

  LNSetThrowAllErrorsGlobal(TRUE);
  EXPECT_THROW(LNStringTranslate(invalid, LNCHARSET_UNICODE, sizeof buf, buf), LNException);
  LNSetThrowAllErrorsGlobal(FALSE);
}

TEST(LNStringTranslateTest, StopsAtANulUnit) {
  const char16_t text[] = {u'a', u'b', 0, u'c'};
  LNString out;
  ASSERT_EQ(LNStringTranslate(text, sizeof text, LNCHARSET_UNICODE, &out), LNNOERROR);
  EXPECT_STREQ(out.GetBuf(), "ab");
}

}  // namespace
