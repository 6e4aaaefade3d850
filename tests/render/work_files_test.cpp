// The item work files: byte layout of the two body documents, private file mode, clean-up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "render/work_files.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

TEST(WorkFiles, TextBodyIsUtf16LittleEndianWithoutByteOrderMark) {
  ASSERT_TRUE(WriteTextWorkFile(u"A\u00e9\U0001F600\r\n"));
  const std::string path = WorkFilePath(kTextWorkFileName);
  // The body is six UTF-16 units, each written low byte first: é as E9 00, and U+1F600 as the
  // surrogate pair D83D DE00. The explicit length of 12 keeps the NUL bytes in the string.
  EXPECT_EQ(test::ReadFile(path), std::string("A\0\xE9\0\x3D\xD8\x00\xDE\r\0\n\0", 12));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Only the owner's read and write bits are set.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(WorkFiles, RtfBodyKeepsOneBytePerCharacterAndEmptyBodiesGiveEmptyFiles) {
  ASSERT_TRUE(WriteRtfWorkFile(u"{\\rtf1 caf\u00e9}"));
  // é is written as the single byte E9 in the RTF file, not as UTF-8.
  EXPECT_EQ(test::ReadFile(WorkFilePath(kRtfWorkFileName)), "{\\rtf1 caf\xE9}");
  ASSERT_TRUE(WriteTextWorkFile(u""));
  EXPECT_TRUE(test::FileExists(WorkFilePath(kTextWorkFileName)));
  EXPECT_EQ(test::ReadFile(WorkFilePath(kTextWorkFileName)), "");
}

TEST(WorkFiles, DeleteRemovesAllThreeAndToleratesMissingOnes) {
  ASSERT_TRUE(WriteScratchFile(u"Delivery-date:03/02/2009"));
  ASSERT_TRUE(WriteTextWorkFile(u"x"));
  EXPECT_EQ(test::ReadFile(WorkFilePath(kScratchFileName)), "Delivery-date:03/02/2009");
  DeleteWorkFiles();
  for (const char* name : {kScratchFileName, kRtfWorkFileName, kTextWorkFileName})
    EXPECT_FALSE(test::FileExists(WorkFilePath(name))) << name;
  // A second call, with all three files already gone, must not fail.
  DeleteWorkFiles();
}

}  // namespace
}  // namespace ostrel
