/*
 * Tests the character and length rules for names on disk. CleanName and SafeNameComponent replace
 * forbidden or control characters with '_'. FitNameMax, FitNameMaxKeepExtension, ShortenPath and
 * PdfNameField cut text to byte or character limits without splitting a surrogate pair. ToDiskPath
 * turns the backslash form into a slash-separated UTF-8 path. UniquePath, UniqueFilePath,
 * UniqueNameSearch and the reserved-name set pick a free numbered name by probing real entries in
 * a temporary folder. In those tests each step depends on the files the earlier steps wrote, so
 * the order of calls matters.
 */
#include "naming/name_rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "naming/backslash_path.h"
#include "naming/reserved_names.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using namespace std::string_literals;

// 200 characters cycling through seven code points from U+65E5, each 3 bytes in UTF-8, so 600
// bytes in all.
const std::u16string kJapanese200 = [] {
  std::u16string s;
  for (int i = 0; i < 200; ++i) s.push_back(static_cast<char16_t>(0x65E5 + i % 7));  // 3 bytes each
  return s;
}();

// Repeats a whole unit, so a surrogate pair stays two code units per copy.
std::u16string Repeat(std::u16string_view unit, std::size_t times) {
  std::u16string s;
  for (std::size_t i = 0; i < times; ++i) s += unit;
  return s;
}

TEST(CleanName, ReplacesTheNineCharactersAndNul) {
  struct Case {
    std::u16string in, want;
  } cases[] = {
      {u"Re: plan <v2>?", u"Re_ plan _v2__"},
      {u"\"*/:<>?\\|", u"_________"},
      {u"a\0b"s, u"a_b"},
      {u"plain name.txt", u"plain name.txt"},
      {u"", u""},
  };
  // An empty name stays empty here, unlike SafeNameComponent, which turns it into "_".
  for (const auto& c : cases) EXPECT_EQ(CleanName(c.in), c.want) << N(c.in);
}

TEST(SafeNameComponent, NamesThatWouldAliasAFolderBecomeSafe) {
  struct Case {
    std::u16string in, want;
  } cases[] = {
      {u"", u"_"},
      {u".", u"_"},
      {u"..", u"__"},
      {u"...", u"..."},
      {u"a/..", u"a_.."},
      {u"x\0y"s, u"x_y"},
      {u".hidden", u".hidden"},
      // Control characters: no line break, escape sequence or reversed display in a name.
      {u"Line one\r\nLine two", u"Line one__Line two"},
      {u"tab\there\x7f", u"tab_here_"},
      {u"\x1b]0;owned\x07", u"_]0;owned_"},
      {u"C1 \u009b2J", u"C1 _2J"},
      {u"report\u202Etxt.exe", u"report_txt.exe"},
      {u"\u2066iso\u2069 \u200Fmark\u200E \u061C", u"_iso_ _mark_ _"},
      {u"Grüße – 日本語 \U0001F600", u"Grüße – 日本語 \U0001F600"},
  };
  // "", "." and ".." would name the current or parent folder, so they become underscores. "..."
  // and ".hidden" are kept. C0 and C1 controls, DEL and bidirectional marks each become one '_'.
  // Other non-ASCII text passes unchanged.
  for (const auto& c : cases) EXPECT_EQ(SafeNameComponent(c.in), c.want) << N(c.in);
}

TEST(FitNameMax, CutsMultibyteTextOnCharacterBoundaries) {
  struct Case {
    std::u16string in;
    std::size_t reserve;
    std::size_t want_units;
  } cases[] = {
      {kJapanese200, 0, 85},                 // 85 * 3 = 255 bytes
      {kJapanese200, kPdfNameReserve, 80},   // 241 bytes free -> 80 characters
      {Repeat(u"\U0001F600", 100), 0, 126},  // 63 pairs of 4 bytes; no pair split
      {Repeat(u"a", 300), 0, 255},
      {Repeat(u"\u00e9", 200), 1, 127},  // 2 bytes each, 254 free
      {u"short", kPdfNameReserve, 5},
      {u"abc", 255, 0},
  };
  // The reserve is taken from the byte limit first. With 241 bytes free, 241 / 3 gives 80
  // characters. For emoji, 63 pairs are 252 bytes and a 64th would reach 256, so 126 units are
  // kept.
  for (const auto& c : cases) {
    const std::u16string out = FitNameMax(c.in, c.reserve);
    EXPECT_EQ(out.size(), c.want_units);
    EXPECT_EQ(out, c.in.substr(0, c.want_units));
    // The UTF-8 size plus the reserve must stay within the limit. std::max keeps the bound
    // meaningful when the reserve alone fills it, as in the "abc" case that keeps 0 units.
    EXPECT_LE(Utf16ToUtf8(out).size() + c.reserve, std::max(kNameMaxBytes, c.reserve));
    // A UTF-8 round trip returns the same text only if no lone surrogate was left at the cut.
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(out)), out);  // still valid text: no half pair
  }
}

TEST(FitNameMax, KeepExtensionCutsBeforeTheLastDot) {
  const std::u16string name = kJapanese200 + u".pdf";
  const std::u16string out = FitNameMaxKeepExtension(name, kUniqueDigitsReserve);
  EXPECT_TRUE(out.ends_with(u".pdf"));
  EXPECT_LE(Utf8Length(out) + kUniqueDigitsReserve, kNameMaxBytes);
  // The base gets 255 - 10 - 4 = 241 bytes, which is 80 three-byte characters, and ".pdf" stays
  // whole after it.
  EXPECT_EQ(out, kJapanese200.substr(0, 80) + u".pdf");  // 255 - 10 - 4 = 241 bytes for the base
}

TEST(ShortenPath, CutsOnlyTheLastLevelTo236) {
  const std::u16string folder = Repeat(u"f", 199) + u"\\";  // last "\" at index 199
  struct Case {
    std::u16string in, want;
  } cases[] = {
      {Repeat(u"a", 235), Repeat(u"a", 235)},                   // fewer than 236
      {folder + Repeat(u"n", 100), folder + Repeat(u"n", 36)},  // cut at the end
      {Repeat(u"f", 230) + u"\\" + Repeat(u"n", 50),            // "\" at 230: acts
       Repeat(u"f", 230) + u"\\" + Repeat(u"n", 5)},
      {Repeat(u"f", 231) + u"\\" + Repeat(u"n", 50),  // "\" at 231: unchanged
       Repeat(u"f", 231) + u"\\" + Repeat(u"n", 50)},
      {Repeat(u"x", 300), Repeat(u"x", 236)},                // no separator at all
      {folder + Repeat(u"n", 35) + u"\U0001F600" + u"tail",  // pair at 235..236 dropped
       folder + Repeat(u"n", 35)},
  };
  // The 300-unit path with its last "\" at 199 is cut to 236 units. The last level is cut when its
  // "\" stands at 230 but is left whole at 231. Where a surrogate pair would straddle unit 236,
  // the whole pair is dropped, leaving 235 units.
  for (const auto& c : cases) {
    const std::u16string out = ShortenPath(c.in);
    EXPECT_EQ(out, c.want) << out.size();
  }
}

TEST(PdfNameField, CleansAndCutsTo256Characters) {
  EXPECT_EQ(PdfNameField(u"a:b"), u"a_b");
  EXPECT_EQ(PdfNameField(Repeat(u"n", 300)), Repeat(u"n", 256));
  // The emoji would occupy units 256 and 257, past the 256 limit, so the whole pair goes rather
  // than half of it.
  EXPECT_EQ(PdfNameField(Repeat(u"n", 255) + u"\U0001F600"), Repeat(u"n", 255));
}

TEST(BackslashPath, DiskFormUsesSlashesAndUtf8) {
  EXPECT_EQ(ToDiskPath(u"/home/ann/Out\\ConvertedItems\\Projects\\2009\\"),
            "/home/ann/Out/ConvertedItems/Projects/2009/");
  EXPECT_EQ(ToDiskPath(u"D:\\Out\\\u65e5.pdf"), "D:/Out/\xE6\x97\xA5.pdf");
  // WithTrailingSeparator adds "\" only when the path does not already end in one.
  EXPECT_EQ(WithTrailingSeparator(u"D:\\Out"), u"D:\\Out\\");
  EXPECT_EQ(WithTrailingSeparator(u"D:\\Out\\"), u"D:\\Out\\");
}

TEST(UniquePath, AppendsTheSmallestFreeNumber) {
  const std::u16string root = W(test::MakeTempFolder()) + u"\\";
  // A free name comes back unchanged. Numbers from 0 are then appended after the whole name, with
  // no extension handling.
  EXPECT_EQ(UniquePath(root + u"item"), root + u"item");
  test::WriteFile(ToDiskPath(root + u"item"), "x");
  EXPECT_EQ(UniquePath(root + u"item"), root + u"item0");
  ASSERT_TRUE(MakeFolders(ToDiskPath(root + u"item0")));  // a folder counts as well
  EXPECT_EQ(UniquePath(root + u"item"), root + u"item1");
  ASSERT_EQ(::symlink("/nonexistent/target", ToDiskPath(root + u"item1").c_str()), 0);
  // A symlink with a missing target still occupies the name, so the check looks at the link itself
  // rather than its target.
  EXPECT_EQ(UniquePath(root + u"item"), root + u"item2");  // a dangling symlink is taken
}

TEST(UniqueNameSearch, GoesOnWhereItStoppedForEachName) {
  const std::u16string root = W(test::MakeTempFolder()) + u"\\";
  UniqueNameSearch search;
  std::vector<std::u16string> got;
  for (int i = 0; i < 4; ++i) {
    got.push_back(search.UniqueFilePath(root + u"a.txt"));
    test::WriteFile(ToDiskPath(got.back()), "x");
  }
  EXPECT_EQ(got, (std::vector<std::u16string>{root + u"a.txt", root + u"a0.txt", root + u"a1.txt",
                                              root + u"a2.txt"}));
  // A number freed behind the search is not looked at again; the one search for another name is
  // its own, and the folder search keeps its own count too.
  ASSERT_EQ(::unlink(ToDiskPath(root + u"a0.txt").c_str()), 0);
  // The search resumes after the last number it handed out for "a.txt", so the freed a0.txt is
  // passed over and a3.txt comes next.
  EXPECT_EQ(search.UniqueFilePath(root + u"a.txt"), root + u"a3.txt");
  // The free function starts again from 0 and finds a0.txt free.
  EXPECT_EQ(UniqueFilePath(root + u"a.txt"), root + u"a0.txt");
  EXPECT_EQ(search.UniqueFilePath(root + u"b.txt"), root + u"b.txt");
  // search.UniquePath numbers after the whole name and keeps a count separate from
  // UniqueFilePath's for the same path.
  EXPECT_EQ(search.UniquePath(root + u"a.txt"), root + u"a.txt0");
}

TEST(UniqueFilePath, AReservedNameCountsAsTakenUntilTheReservationsAreDropped) {
  const std::u16string root = W(test::MakeTempFolder()) + u"\\";
  test::WriteFile(ToDiskPath(root + u"a.pdf"), "x");
  ReserveName(root + u"a0.pdf");
  // The reservation is stored in slash form but still blocks the backslash path, because the two
  // separators name the same place.
  ReserveName(W(ToDiskPath(root + u"b")));  // "\" and "/" between levels name the same place
  EXPECT_EQ(UniqueFilePath(root + u"a.pdf"), root + u"a1.pdf");
  EXPECT_EQ(UniquePath(root + u"b"), root + u"b0");
  // Reservations persist across calls until ClearReservedNames drops them all.
  ClearReservedNames();
  EXPECT_EQ(UniqueFilePath(root + u"a.pdf"), root + u"a0.pdf");
  EXPECT_EQ(UniquePath(root + u"b"), root + u"b");
}

TEST(UniqueFilePath, NumbersBeforeTheExtension) {
  const std::u16string root = W(test::MakeTempFolder()) + u"\\";
  struct Case {
    std::u16string existing;  // files created before asking for `ask`
    std::u16string ask, want;
  } cases[] = {
      {u"", u"report.pdf", u"report.pdf"},
      {u"report.pdf", u"report.pdf", u"report0.pdf"},
      {u"report0.pdf", u"report.pdf", u"report1.pdf"},
      {u"JournalName0.pdf", u"JournalName0.pdf", u"JournalName00.pdf"},
      {u"README.", u"README.", u"README0."},
      // Only the last extension moves behind the number: none is lost.
      {u"a.pdf.pdf", u"a.pdf.pdf", u"a.pdf0.pdf"},
      {u"report.tar.tar", u"report.tar.tar", u"report.tar0.tar"},
      {u"v1.2", u"v1.2", u"v10.2"},
      {u"noext", u"noext", u"noext0"},
  };
  // Earlier cases' files stay in the shared folder. The third case therefore finds both report.pdf
  // and report0.pdf taken and gets report1.pdf. The number goes before the last '.', so "v1.2"
  // becomes "v10.2".
  for (const auto& c : cases) {
    if (!c.existing.empty()) test::WriteFile(ToDiskPath(root + c.existing), "x");
    EXPECT_EQ(UniqueFilePath(root + c.ask), root + c.want) << N(c.ask);
  }
}

}  // namespace
}  // namespace ostrel
