/*
 * Tests how mailbox folder names become captions and output folder paths. DisplayFolderName and
 * MapFolderName translate the listed system folders through a table and pass every other name on.
 * MapFolderName also rewrites levels that would climb out of, or start above, the output folder.
 * DistinctOutputFolderNames numbers repeated names. The last test creates the mapped paths on disk
 * under an OutputBaseFolder, which shows they stay inside it.
 */
#include "naming/folder_names.h"

#include <gtest/gtest.h>

#include "naming/backslash_path.h"
#include "naming/name_rules.h"
#include "naming/output_folders.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

TEST(FolderNames, SystemFoldersMapThroughTheTable) {
  struct Case {
    std::u16string name, display, output;
  } cases[] = {
      {u"($Inbox)\\", u"Inbox", u"Inbox\\"},
      {u"($All)\\", u"All", u"All\\"},
      {u"($Sent)\\", u"Sent", u"Sent\\"},
      {u"($Trash)\\", u"Trash", u"Trash\\"},
      {u"($Alarms)\\", u"Alarms", u"Alarms\\"},
      {u"($JunkMail)\\", u"Junk Mails", u"Junk Mails\\"},
      {u"($Drafts)\\", u"Drafts", u"Drafts\\"},
      {u"($Meetings)\\", u"Calendar", u"Calendar\\"},
      {u"($ToDo)\\", u"To Do", u"To Do\\"},
      {u"($Journal)\\", u"Journals", u"Journals\\"},
      {u"($Follow-Up)\\", u"Follow Up", u"Follow Up\\"},
      // Not in the table: used unchanged, trailing "\" included.
      {u"($Calendar)\\", u"($Calendar)\\", u"($Calendar)\\"},
      {u"($inbox)\\", u"($inbox)\\", u"($inbox)\\"},  // the comparison keeps case
      {u"($Inbox)", u"($Inbox)", u"($Inbox)"},        // and needs the "\"
      {u"Projects\\2009\\", u"Projects\\2009\\", u"Projects\\2009\\"},
  };
  // A table match drops the trailing "\" in the caption but keeps it in the output: "($Inbox)\"
  // shows as "Inbox" and maps to "Inbox\".
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayFolderName(c.name), c.display) << N(c.name);
    EXPECT_EQ(MapFolderName(c.name), c.output) << N(c.name);
  }
}

TEST(FolderNames, MailboxFolderNamesCannotLeaveTheOutputFolder) {
  struct Case {
    std::u16string name, output;
  } cases[] = {
      {u"..\\", u"__\\"},
      {u"Projects\\..\\..\\x\\", u"Projects\\__\\__\\x\\"},
      {u".\\", u"_\\"},
      {u"a\\\\b\\", u"a\\_\\b\\"},  // an empty level
      {u"\\a\\", u"_\\a\\"},        // a leading "\" would start at the root
      {u"../../etc\\", u".._.._etc\\"},
      {u"x\\..", u"x\\__"},  // a last level without "\"
  };
  // A level of only dots becomes the same number of underscores. "/" is not a level separator
  // here, so "../../etc\" stays one level and its slashes become "_".
  for (const auto& c : cases) {
    EXPECT_EQ(MapFolderName(c.name), c.output) << N(c.name);
    EXPECT_EQ(DisplayFolderName(c.name), c.name);  // captions show the mailbox's own name
  }
}

TEST(FolderNames, FoldersOfTheSameNameGetOutputFoldersOfTheirOwn) {
  using Names = std::vector<std::u16string>;
  struct Case {
    Names names, outputs;
  } cases[] = {
      {{u"Projects\\", u"($Inbox)\\", u"Projects\\", u"Projects\\"},
       {u"Projects\\", u"Inbox\\", u"Projects0\\", u"Projects1\\"}},
      // A number that another folder's output has is passed over.
      {{u"A\\", u"A\\", u"A0\\"}, {u"A\\", u"A1\\", u"A0\\"}},
      {{u"($Inbox)\\", u"($Inbox)\\"}, {u"Inbox\\", u"Inbox0\\"}},
      {{u"Projects\\2009\\", u"Projects\\2009\\"}, {u"Projects\\2009\\", u"Projects\\20090\\"}},
      // Names that differ keep their outputs, even equal ones.
      {{u"Inbox\\", u"($Inbox)\\", u"a/b\\", u"a_b\\"}, {u"Inbox\\", u"Inbox\\", u"a_b\\", u"a_b\\"}},
      {{}, {}},
  };
  // A repeated name keeps its first output and numbers later copies from 0 in the last level,
  // before its trailing "\". In {A, A, A0}, the second "A" skips 0 because the third name's own
  // output is "A0", so it gets "A1".
  for (const auto& c : cases)
    EXPECT_EQ(DistinctOutputFolderNames(c.names), c.outputs) << N(c.names.empty() ? u"" : c.names[0]);
  // The number keeps room in a level that fills the name limit.
  const std::u16string level(300, u'a');
  const Names outputs = DistinctOutputFolderNames({level + u"\\", level + u"\\"});
  // Each 'a' is one byte, so the second copy is cut to kNameMaxBytes - kUniqueDigitsReserve
  // characters before "0" is added.
  EXPECT_EQ(outputs[1], level.substr(0, kNameMaxBytes - kUniqueDigitsReserve) + u"0\\");
}

TEST(FolderNames, LongLevelsFitTheNameLimit) {
  const std::u16string level(300, u'\u00e9');  // 600 bytes of UTF-8
  const std::u16string mapped = MapFolderName(u"Top\\" + level + u"\\");
  // 127 two-byte characters are 254 bytes; a 128th would make 256 and pass the 255-byte limit. The
  // "Top" level is left whole.
  EXPECT_EQ(mapped, u"Top\\" + level.substr(0, 127) + u"\\");
}

TEST(FolderNames, NestedNotesFoldersBecomeNestedDirectoriesInsideTheBase) {
  const std::u16string root = W(test::MakeTempFolder());
  const std::u16string base = OutputBaseFolder(root, u"ConvertedItems");
  // OutputBaseFolder ends in "\", so the mapped name can be appended directly.
  for (std::u16string_view name : {u"Projects\\2009\\", u"..\\..\\escape\\"}) {
    const std::string disk = ToDiskPath(base + MapFolderName(name));
    ASSERT_TRUE(MakeFolders(disk)) << disk;
  }
  EXPECT_TRUE(test::FileExists(N(root) + "/ConvertedItems/Projects/2009"));
  EXPECT_TRUE(test::FileExists(N(root) + "/ConvertedItems/__/__/escape"));
  // Checks that nothing reached the temporary folder's parent: the ".." levels became "__" folders
  // inside the base.
  EXPECT_FALSE(test::FileExists(N(root) + "/../escape"));
}

}  // namespace
}  // namespace ostrel
