// The PDF's target path in its output folder: the print helper's naming rules.
#include "naming/pdf_target.h"

#include <gtest/gtest.h>
#include <limits.h>

#include "naming/name_rules.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

TEST(PdfTarget, NamesTheFileAfterThePdfName) {
  EXPECT_EQ(N(PdfTarget(u"/out\\Inbox\\", u"Report 2")), "/out\\Inbox\\Report 2.pdf");
  EXPECT_EQ(N(PdfTarget(u"/out\\", u"")), "/out\\PdfFile.pdf");
  EXPECT_EQ(N(PdfTarget(u"/out", u"a\"*/:<>?\\|b")), "/out\\ab.pdf");
  EXPECT_EQ(N(PdfTarget(u"/out/", u"x")), "/out/x.pdf");
}

TEST(PdfTarget, LongTargetsLoseCharactersBeforeTheExtension) {
  // A folder long enough that the file names below also fit NAME_MAX with unique digits.
  const std::u16string folder = u"/home/ann/Converted\\Inbox\\";
  // 251 characters: kept.
  const std::u16string fits(251 - folder.size() - 4, u'a');
  EXPECT_EQ(PdfTarget(folder, fits), folder + fits + u".pdf");
  // 260 characters with a short folder: the 9 characters before ".pdf" go.
  const std::u16string name = std::u16string(256 - folder.size() - 9, u'a') + u"123456789";
  ASSERT_EQ(folder.size() + name.size() + 4, 260u);
  EXPECT_EQ(PdfTarget(folder, name), folder + std::u16string(256 - folder.size() - 9, u'a') + u".pdf");
  // A folder whose last separator stands beyond index 245 is not shortened.
  const std::u16string deep = u"/" + std::u16string(245, u'd') + u"\\";
  EXPECT_EQ(PdfTarget(deep, u"name"), deep + u"name.pdf");
}

TEST(PdfTarget, FileNamesFitNameMaxWithRoomForUniqueDigits) {
  // 240 Greek letters are 480 bytes of UTF-8: far beyond NAME_MAX although under 251 characters.
  const std::u16string target = PdfTarget(u"/o\\", std::u16string(240, u'λ'));
  const std::u16string file = target.substr(3);
  EXPECT_TRUE(file.ends_with(u"λ.pdf"));
  EXPECT_LE(Utf8Length(file) + kUniqueDigitsReserve, static_cast<std::size_t>(NAME_MAX));
}

TEST(UniquePdfPath, TakesTheFirstFreeName) {
  const std::string dir = test::MakeTempFolder();
  const std::u16string folder = W(dir) + u"\\";
  EXPECT_EQ(UniquePdfPath(folder, u"N"), folder + u"N.pdf");
  test::WriteFile(dir + "/N.pdf", "taken");
  test::WriteFile(dir + "/N0.pdf", "taken");
  EXPECT_EQ(UniquePdfPath(folder, u"N"), folder + u"N1.pdf");
}

}  // namespace
}  // namespace ostrel
