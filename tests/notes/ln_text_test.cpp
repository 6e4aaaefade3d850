#include "notes/ln_text.h"

#include <gtest/gtest.h>

#include "platform/os/text.h"

namespace ostrel {
namespace {

TEST(LnTextTest, EmptyTextsStayEmptyBothWays) {
  EXPECT_TRUE(ToLNString(u"").IsNull());
  EXPECT_EQ(FromLNString(LNString()), u"");
}

TEST(LnTextTest, RoundTripsTextBeyondLatin1) {
  const std::u16string text = u"R\u00e9sum\u00e9 \u65e5\u672c \U0001F600 ;\r\n";
  const LNString native = ToLNString(text);
  EXPECT_EQ(native.Native(), Utf16ToUtf8(text));
  EXPECT_EQ(FromLNString(native), text);
}

TEST(LnTextTest, UntranslatableNativeTextComesBackThroughTheAnsiCodePage) {
  // Bytes that are not UTF-8 fail the API's translation and read as Windows-1252.
  const LNString latin1(std::string_view("caf\xe9 \x80"));
  EXPECT_EQ(FromLNString(latin1), u"caf\u00e9 \u20ac");
}

TEST(LnTextTest, UntranslatableWideTextBecomesEmpty) {
  const std::u16string lone_surrogate = {u'a', char16_t(0xD800), u'b'};
  EXPECT_TRUE(ToLNString(lone_surrogate).IsNull());
}

TEST(LnTextTest, TextsLongerThanTheFixedBufferAreNeverCut) {
  // 70,000 ASCII characters need 140,000 bytes of UTF-16, more than the fixed buffer.
  std::u16string ascii(70000, u'x');
  ascii.back() = u'!';
  EXPECT_EQ(FromLNString(ToLNString(ascii)), ascii);
  // Just below the buffer: 65,535 characters and their NUL fit exactly.
  const std::u16string edge(kTranslateBufferBytes / 2 - 1, u'y');
  EXPECT_EQ(FromLNString(ToLNString(edge)), edge);
  // Three bytes of UTF-8 per character: 50,000 characters are 150,000 bytes long but fit.
  const std::u16string cjk(50000, u'\u65e5');
  EXPECT_EQ(FromLNString(ToLNString(cjk)), cjk);
}

TEST(LnTextTest, ErrorTextIsTheApisMessage) {
  char expected[512] = {};
  LNGetErrorMessageText(LNERR_FILE_NOT_FOUND, expected, sizeof expected);
  ASSERT_NE(expected[0], '\0');
  EXPECT_EQ(NotesErrorText(LNERR_FILE_NOT_FOUND), W(expected));
}

}  // namespace
}  // namespace ostrel
