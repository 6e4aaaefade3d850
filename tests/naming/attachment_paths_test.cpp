/*
 * Checks AttachmentFolderPath and AttachmentFilePath against real temporary folders. Each path a
 * test expects is then made on disk, so the next call has to find a new name, and this shows the
 * uniqueness numbering: 0, then 1, placed before any extension. The tests also check that
 * characters such as ':' '<' '>' '?' become '_', that names without an extension get one, and that
 * long or multibyte names are shortened to fit ShortenPath's length and kNameMaxBytes, with room
 * left for kUniqueDigitsReserve. Paths are built with backslashes and reach the disk through
 * ToDiskPath.
 */
#include "naming/attachment_paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "naming/backslash_path.h"
#include "naming/name_rules.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

// Creates the file at a backslash path, as the detach would; false when the system refuses it.
bool CreateFile(const std::u16string& path) {
  // O_EXCL makes the open fail if the file already exists, so a true result proves the name was
  // new.
  const int fd = ::open(ToDiskPath(path).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// If there is no backslash, rfind gives npos, npos + 1 wraps to 0, and the whole string is
// returned.
std::u16string LastLevel(const std::u16string& path) { return path.substr(path.rfind(kBackslash) + 1); }

// 200 copies of a character that takes 3 bytes in UTF-8, which makes 600 bytes.
const std::u16string kJapanese200(200, u'\u65e5');

TEST(AttachmentFolder, ItemNameThenAttachmentsMadeUnique) {
  const std::u16string out = W(test::MakeTempFolder()) + u"\\";
  EXPECT_EQ(AttachmentFolderPath(out, u"Budget"), out + u"BudgetAttachments");
  // The ':', '<', '>' and '?' each become '_'.
  EXPECT_EQ(AttachmentFolderPath(out, u"Re: plan <v2>?"), out + u"Re_ plan _v2__Attachments");
  ASSERT_EQ(::mkdir(ToDiskPath(out + u"BudgetAttachments").c_str(), 0755), 0);
  // Once BudgetAttachments exists, the next call adds 0.
  EXPECT_EQ(AttachmentFolderPath(out, u"Budget"), out + u"BudgetAttachments0");
}

TEST(AttachmentFolder, LongNamesAreShortenedInsideTheOutputFolder) {
  const std::u16string out = W(test::MakeTempFolder()) + u"\\";
  for (const std::u16string& name : {std::u16string(300, u'n'), kJapanese200}) {
    const std::u16string path = AttachmentFolderPath(out, name);
    ASSERT_TRUE(path.starts_with(out));
    const std::u16string level = LastLevel(path);
    EXPECT_TRUE(level.ends_with(u"Attachments"));
    // The last level minus its 11-character "Attachments" must be a leading part of the name.
    EXPECT_TRUE(name.starts_with(level.substr(0, level.size() - 11)));
    // ShortenPath's 236 characters before "Attachments", or less for the name limit.
    EXPECT_LE(path.size(), 236u + 11u);
    EXPECT_LE(Utf8Length(level) + kUniqueDigitsReserve, kNameMaxBytes);
    ASSERT_EQ(::mkdir(ToDiskPath(path).c_str(), 0755), 0) << N(path);
    const std::u16string second = AttachmentFolderPath(out, name);
    EXPECT_EQ(second, path + u"0");
    EXPECT_EQ(::mkdir(ToDiskPath(second).c_str(), 0755), 0);
  }
}

TEST(AttachmentFile, NameRules) {
  const std::u16string folder = W(test::MakeTempFolder());
  struct Case {
    std::u16string name, want;
  } cases[] = {
      {u"a:b?.txt", u"a_b_.txt"},
      {u"README", u"README."},
      {u"ContactPhoto", u"ContactPhoto.jpg"},
      {u"../../etc/passwd", u".._.._etc_passwd"},
      {u"..", u"__."},
      {u".", u"_."},
      {u"", u"_0."},  // "_." exists by now
  };
  // Each result is created on disk, so the last case finds "_." already taken by the "." case.
  // Names with no extension get a trailing ".", and ContactPhoto gets ".jpg".
  for (const auto& c : cases) {
    const std::u16string path = AttachmentFilePath(folder, c.name);
    EXPECT_EQ(path, folder + u"\\" + c.want) << N(c.name);
    EXPECT_TRUE(CreateFile(path)) << N(path);  // a real new file inside the folder
  }
}

TEST(AttachmentFile, SecondAttachmentOfTheSameNameGetsANumber) {
  const std::u16string folder = W(test::MakeTempFolder());
  // The number goes before the extension, even when the extension is only the added "." or ".jpg".
  const std::pair<std::u16string, std::u16string> sequence[] = {
      {u"report.pdf", u"report.pdf"},
      {u"report.pdf", u"report0.pdf"},
      {u"report.pdf", u"report1.pdf"},
      {u"ContactPhoto", u"ContactPhoto.jpg"},
      {u"ContactPhoto", u"ContactPhoto0.jpg"},
      {u"README", u"README."},
      {u"README", u"README0."},
  };
  for (const auto& [name, want] : sequence) {
    const std::u16string path = AttachmentFilePath(folder, name);
    EXPECT_EQ(path, folder + u"\\" + want);
    ASSERT_TRUE(CreateFile(path));
  }
}

TEST(AttachmentFile, OnlyTheFileNameDecidesAboutTheContactPhoto) {
  // The folder's name contains "ContactPhoto", yet the file keeps its own name.
  const std::u16string folder = W(test::MakeTempFolder()) + u"\\ContactPhoto.xAttachments";
  ASSERT_TRUE(MakeFolders(ToDiskPath(folder)));
  EXPECT_EQ(AttachmentFilePath(folder, u"report.pdf"), folder + u"\\report.pdf");
}

TEST(AttachmentFile, LongPathsAreCutBeforeTheExtension) {
  const std::u16string base = W(test::MakeTempFolder()) + u"\\";
  const std::u16string folder = base + std::u16string(200 - base.size(), u'f');  // 200 chars
  ASSERT_TRUE(MakeFolders(ToDiskPath(folder)));
  const std::u16string path = AttachmentFilePath(folder, std::u16string(100, u'x') + u".txt");
  // 200 characters of folder, 1 backslash, 49 x's and ".txt" add up to 254.
  EXPECT_EQ(path, folder + u"\\" + std::u16string(49, u'x') + u".txt");
  EXPECT_EQ(path.size(), 254u);
  // A name whose only "." is its first character has nothing to cut before it: the folder
  // part is never touched.
  const std::u16string dotted = AttachmentFilePath(folder, u"." + std::u16string(100, u'y'));
  EXPECT_TRUE(dotted.starts_with(folder + u"\\."));
  EXPECT_TRUE(CreateFile(dotted));
}

TEST(AttachmentFile, MultibyteNamesFitTheNameLimit) {
  const std::u16string folder = W(test::MakeTempFolder());
  for (const std::u16string& name :
       {kJapanese200 + u".pdf", std::u16string(90, u'\u00e9') + u"." + kJapanese200}) {
    const std::u16string path = AttachmentFilePath(folder, name);
    const std::u16string file = LastLevel(path);
    EXPECT_LE(Utf8Length(file) + kUniqueDigitsReserve, kNameMaxBytes) << N(file);
    EXPECT_TRUE(CreateFile(path)) << N(path);
    const std::u16string second = AttachmentFilePath(folder, name);
    EXPECT_NE(second, path);
    EXPECT_TRUE(CreateFile(second)) << N(second);
  }
  // With two files of this name already created, the third one gets 1.
  EXPECT_TRUE(LastLevel(AttachmentFilePath(folder, kJapanese200 + u".pdf")).ends_with(u"1.pdf"));
}

}  // namespace
}  // namespace ostrel
