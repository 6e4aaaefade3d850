/*
 * Tests lnapi's base64 coding. Base64Decoder is fed text in any pieces and then finished, after
 * which Complete, Failed and DeclaredSize describe how the text ended. DecodeBase64 and
 * EncodeBase64 must round-trip every byte value. Each decoder case runs twice, once fed whole and
 * once one character at a time, and both runs must agree.
 */
#include "platform/notesapi/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lnapi {
namespace {

// complete means the text ended on a whole group or a valid unpadded tail. failed means a
// character stood where none may.
struct Case {
  const char* text;
  std::string bytes;  // decoded (before a fault)
  bool complete;
  bool failed;
};

// Cut-short text ("Q", a trailing "R", "QQ=") is incomplete without failing, and the bytes before
// it are kept. Data after padding, a foreign character, a leading "=" or an extra "=" fails
// instead. Whitespace and line ends anywhere are skipped.
TEST(Base64, DecodesInPiecesAndTellsCompleteFromDamagedText) {
  const std::vector<Case> cases = {
      {"QUJD", "ABC", true, false},
      {"QUI=", "AB", true, false},
      {"QQ==", "A", true, false},
      {"QUI", "AB", true, false},  // unpadded last group
      {"QQ", "A", true, false},
      {"QU JD\r\n RA==\n", "ABCD", true, false},
      {"", "", true, false},
      {"Q", "", false, false},  // one symbol cannot make a byte
      {"QUJDR", "ABC", false, false},
      {"QQ=", "A", false, false},         // padding cut short
      {"QUJ=D", "AB", false, true},       // data after padding
      {"QUJD*RA==", "ABC", false, true},  // a foreign character
      {"=QUJD", "", false, true},
      {"QUJDRA===", "ABCD", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    // Whole, and one character at a time: the same result.
    for (std::size_t piece : {text.size() + 1, std::size_t{1}}) {
      Base64Decoder decoder;
      std::string out;
      bool ok = true;
      for (std::size_t at = 0; at < text.size(); at += piece)
        ok = decoder.Feed(text.substr(at, piece), &out) && ok;
      decoder.Finish(&out);
      EXPECT_EQ(out, c.bytes);
      EXPECT_EQ(decoder.Complete(), c.complete);
      EXPECT_EQ(decoder.Failed(), c.failed);
      EXPECT_EQ(ok, !c.failed);
      if (c.failed) {
        // On failure the size the text declares exceeds the bytes actually decoded.
        EXPECT_GT(decoder.DeclaredSize(), out.size());
      }
    }
  }
}

TEST(Base64, EveryByteValueSurvivesBothWays) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  const std::string text =
      "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\n"
      "OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3Bx\n"
      "cnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmq\n"
      "q6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj\n"
      "5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==\n";
  // The text wraps at 76 characters with a final "\n". The short encodes below show no line end
  // when no length is given.
  EXPECT_EQ(DecodeBase64(text), all);
  EXPECT_EQ(EncodeBase64(all, 76), text);
  EXPECT_EQ(EncodeBase64("AB"), "QUI=");
  EXPECT_EQ(EncodeBase64("A"), "QQ==");
  EXPECT_EQ(EncodeBase64(""), "");
}

}  // namespace
}  // namespace lnapi
