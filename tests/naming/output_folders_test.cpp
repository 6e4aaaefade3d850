/*
 * Tests output folder naming. OutputBaseFolder joins a root and a name, adding "\" only where
 * missing. ConvertedItemsFolderName probes a real folder for the first free "ConvertedItems" name.
 * ListRunOutputFolderName derives an upper-cased folder name from a database path. The three
 * length checks are tried at their exact boundaries.
 */
#include "naming/output_folders.h"

#include <gtest/gtest.h>

#include "naming/backslash_path.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

TEST(OutputBaseFolder, AddsEachSeparatorOnlyWhenMissing) {
  EXPECT_EQ(OutputBaseFolder(u"D:\\Out", u"ConvertedItems"), u"D:\\Out\\ConvertedItems\\");
  EXPECT_EQ(OutputBaseFolder(u"D:\\Out\\", u"ConvertedItems"), u"D:\\Out\\ConvertedItems\\");
  EXPECT_EQ(OutputBaseFolder(u"D:\\Out\\", u"JDOE\\"), u"D:\\Out\\JDOE\\");
  // A slash-form root is still joined with backslashes; ToDiskPath converts them later.
  EXPECT_EQ(OutputBaseFolder(u"/home/ann/Out", u"JDOE"), u"/home/ann/Out\\JDOE\\");
}

TEST(ConvertedItems, TakesTheFirstFreeName) {
  const std::u16string root = W(test::MakeTempFolder());
  EXPECT_EQ(ConvertedItemsFolderName(root), u"ConvertedItems");
  ASSERT_TRUE(MakeFolders(N(root) + "/ConvertedItems"));
  EXPECT_EQ(ConvertedItemsFolderName(root), u"ConvertedItems0");
  ASSERT_TRUE(MakeFolders(N(root) + "/ConvertedItems0"));
  EXPECT_EQ(ConvertedItemsFolderName(root), u"ConvertedItems1");
  // A trailing "\" on the root gives the same result.
  EXPECT_EQ(ConvertedItemsFolderName(root + u"\\"), u"ConvertedItems1");
  test::WriteFile(N(root) + "/ConvertedItems1", "a file counts too");
  EXPECT_EQ(ConvertedItemsFolderName(root), u"ConvertedItems2");
}

TEST(ListRunOutputFolderName, LastPartUpperCasedWithoutNsf) {
  struct Case {
    std::u16string path, want;
  } cases[] = {
      {u"C:\\Mail\\jdoe.nsf", u"JDOE"},
      {u"D:\\Archive\\Old.Nsf", u"OLD"},
      {u"mail.nsf", u"MAIL"},                 // no separator: the whole path
      {u"/home/ann/mail/jdoe.nsf", u"JDOE"},  // a Linux path
      {u"mail\\team.nsf.nsf", u"TEAM"},       // every ".NSF"
      {u"C:\\m\\m\u00fcller.nsf", u"M\u00dcLLER"},
      {u"C:\\m\\.nsf", u"_"},     // nothing left
      {u"C:\\m\\..", u"__"},      // must not climb out
      {u"C:\\m\\...nsf", u"__"},  // ".." after removing ".NSF"
  };
  // The last level after "\" or "/" is taken, every ".nsf" is removed regardless of case, and the
  // rest is upper-cased, non-ASCII letters included. An empty result becomes "_", and ".." becomes
  // "__", as after removing ".NSF" from "...nsf".
  for (const auto& c : cases) EXPECT_EQ(ListRunOutputFolderName(c.path), c.want) << N(c.path);
  const std::u16string long_name(300, u'\u65e5');
  // 85 three-byte characters are 255 bytes, so the name is cut there. These characters have no
  // case, so they are unchanged.
  EXPECT_EQ(ListRunOutputFolderName(u"C:\\" + long_name + u".nsf"), long_name.substr(0, 85));
}

// The root alone may be 240 units. Root, "\" and name may total 245: 230 + 1 + 14 passes and 230 +
// 1 + 15 fails. Root, name, "\" and display may total 244: 200 + 14 + 1 + 29 passes and one more
// fails.
TEST(LengthLimits, BoundariesOfTheThreeChecks) {
  const auto text = [](std::size_t n) { return std::u16string(n, u'd'); };
  EXPECT_FALSE(DestinationRootTooLong(text(240)));
  EXPECT_TRUE(DestinationRootTooLong(text(241)));
  // root + "\" + name: 245 passes, 246 is refused.
  EXPECT_FALSE(DestinationWithNameTooLong(text(230), text(14)));
  EXPECT_TRUE(DestinationWithNameTooLong(text(230), text(15)));
  // root + name + "\" + display: 244 passes, 245 asks.
  EXPECT_FALSE(FolderPathTooLong(text(200), text(14), text(29)));
  EXPECT_TRUE(FolderPathTooLong(text(200), text(14), text(30)));
}

}  // namespace
}  // namespace ostrel
