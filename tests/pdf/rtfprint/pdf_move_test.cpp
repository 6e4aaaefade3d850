/*
 * Checks how the PDF's final path is chosen and reached. PdfTarget joins folder, cleaned name and
 * .pdf and shortens long paths. PdfCandidatePath adds a retry number while keeping the file name
 * within NAME_MAX. MovePdf moves the converted file to the first free candidate, even across file
 * systems.
 */
#include "pdf/rtfprint/pdf_move.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <filesystem>

#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using test::FileExists;
using test::MakeTempFolder;
using test::ReadFile;
using test::WriteFile;

// With no '/', npos + 1 wraps to 0 and the whole path is returned.
std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(PdfTarget, NamesTheFileAfterThePdfName) {
  EXPECT_EQ(N(PdfTarget(u"/out/", u"Report 2")), "/out/Report 2.pdf");
  EXPECT_EQ(N(PdfTarget(u"/out/", u"")), "/out/PdfFile.pdf");
  EXPECT_EQ(N(PdfTarget(u"/out", u"a\"*/:<>?\\|b")), "/out/ab.pdf");
}

TEST(PdfTarget, LongTargetsLoseCharactersBeforeTheExtension) {
  const std::u16string folder = u"/out/";
  // 251 characters: kept.
  const std::u16string fits(251 - folder.size() - 4, u'a');
  EXPECT_EQ(PdfTarget(folder, fits).size(), 251u);
  // 260 characters with a short folder: the 9 characters before ".pdf" go.
  const std::u16string name = std::u16string(242, u'a') + u"123456789";
  ASSERT_EQ(folder.size() + name.size() + 4, 260u);
  EXPECT_EQ(PdfTarget(folder, name), folder + std::u16string(242, u'a') + u".pdf");
  // A folder whose last "/" stands beyond index 245 is not shortened.
  const std::u16string deep = u"/" + std::u16string(245, u'd') + u"/";
  // The folder alone is 247 characters, so nothing is cut: 247 + 4 + 4 = 255.
  EXPECT_EQ(PdfTarget(deep, u"name").size(), deep.size() + 8);
}

TEST(PdfCandidate, UniqueNamesCountFromZeroWithoutEveryPdfExtension) {
  EXPECT_EQ(PdfCandidatePath(u"/o/N.pdf", -1), "/o/N.pdf");
  EXPECT_EQ(PdfCandidatePath(u"/o/N.pdf", 0), "/o/N0.pdf");
  EXPECT_EQ(PdfCandidatePath(u"/o/N.pdf", 12), "/o/N12.pdf");
  // Every '.pdf' is removed before the number and one added after it, so 'a.pdf.b.pdf' gives
  // 'a.b1.pdf'. Attempt -1 adds no number.
  EXPECT_EQ(PdfCandidatePath(u"/o/a.pdf.b.pdf", 1), "/o/a.b1.pdf");
}

TEST(PdfCandidate, EveryFileNameFitsNameMaxWithItsDigits) {
  // 240 Greek letters are 480 bytes of UTF-8: far beyond NAME_MAX although under 251 characters.
  const std::u16string target = PdfTarget(u"/o/", std::u16string(240, u'λ'));
  // The name may be shortened in bytes to fit the digits, but it must still end in the attempt
  // number and .pdf.
  for (long attempt : {-1L, 0L, 9L, 12345L}) {
    const std::string name = FileNameOf(PdfCandidatePath(target, attempt));
    EXPECT_LE(name.size(), static_cast<std::size_t>(NAME_MAX)) << attempt;
    EXPECT_TRUE(name.ends_with((attempt < 0 ? "" : std::to_string(attempt)) + ".pdf"));
    EXPECT_EQ(Utf8ToUtf16(name).find(u'\xFFFD'), std::u16string::npos);  // no character cut in half
  }
}

TEST(MovePdf, ExistingNamesGiveNZeroThenNOne) {
  const std::string dir = MakeTempFolder();
  const std::string source = dir + "/TempPdfFile";
  const std::u16string target = PdfTarget(W(dir), u"N");
  WriteFile(dir + "/N.pdf", "old");
  const std::vector<std::string> expected = {"N0.pdf", "N1.pdf"};
  // With N.pdf taken, the moves give N0.pdf and then N1.pdf. Each removes the source and leaves
  // the old N.pdf untouched.
  for (const std::string& name : expected) {
    WriteFile(source, "pdf " + name);
    std::string error;
    const auto moved = MovePdf(source, target, &error);
    ASSERT_TRUE(moved) << error;
    EXPECT_EQ(*moved, dir + "/" + name);
    EXPECT_EQ(ReadFile(*moved), "pdf " + name);
    EXPECT_FALSE(FileExists(source));
  }
  EXPECT_EQ(ReadFile(dir + "/N.pdf"), "old");
}

TEST(MovePdf, FailsClearlyWithoutSourceOrFolder) {
  const std::string dir = MakeTempFolder();
  std::string error;
  EXPECT_FALSE(MovePdf(dir + "/TempPdfFile", PdfTarget(W(dir), u"x"), &error));
  EXPECT_NE(error.find("TempPdfFile"), std::string::npos);
  WriteFile(dir + "/TempPdfFile", "pdf");
  // A missing target folder fails and leaves the source in place.
  EXPECT_FALSE(MovePdf(dir + "/TempPdfFile", PdfTarget(W(dir + "/missing/"), u"x"), &error));
  EXPECT_TRUE(FileExists(dir + "/TempPdfFile"));
}

TEST(MovePdf, CrossesFileSystems) {
  // /dev/shm is a separate tmpfs on Linux; skip where it is not.
  const std::string shm = "/dev/shm";
  if (!std::filesystem::is_directory(shm)) GTEST_SKIP() << "no /dev/shm";
  const std::string source = shm + "/ostrel-move-test-" + std::to_string(::getpid());
  WriteFile(source, "across");
  const std::string dir = MakeTempFolder();
  std::string error;
  const auto moved = MovePdf(source, PdfTarget(W(dir), u"x"), &error);
  ASSERT_TRUE(moved) << error;
  EXPECT_EQ(ReadFile(*moved), "across");
  EXPECT_FALSE(FileExists(source));
}

}  // namespace
}  // namespace ostrel
