/*
 * Tests MovePdf, which moves a finished temporary PDF to the path PdfTarget builds from a folder
 * and a name. When N.pdf is taken it picks N0.pdf, then N1.pdf. It returns the final path, or
 * nothing plus an error text naming the file at fault. PdfTarget accepts a backslash-separated
 * folder, and the paths MovePdf returns and names use '/'.
 */
#include "pdf/compose/pdf_move.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>

#include "naming/name_rules.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using test::FileExists;
using test::MakeTempFolder;
using test::ReadFile;
using test::WriteFile;

TEST(MovePdf, ExistingNamesGiveNZeroThenNOne) {
  const std::string dir = MakeTempFolder();
  const std::string source = dir + "/TempPdfFile";
  // The folder ends in a backslash, yet the path compared below is dir + "/" + name.
  const std::u16string target = PdfTarget(W(dir) + u"\\", u"N");
  WriteFile(dir + "/N.pdf", "old");
  // First round: N.pdf exists, so the move gives N0.pdf; second round: N1.pdf. Each time the
  // source is gone afterwards and N.pdf keeps its old content.
  for (const std::string name : {"N0.pdf", "N1.pdf"}) {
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
  // Without a source the error names TempPdfFile. With a source but a missing folder, the error
  // names missing/x.pdf and the source stays where it was.
  EXPECT_FALSE(MovePdf(dir + "/TempPdfFile", PdfTarget(W(dir), u"x"), &error));
  EXPECT_NE(error.find("TempPdfFile"), std::string::npos);
  WriteFile(dir + "/TempPdfFile", "pdf");
  EXPECT_FALSE(MovePdf(dir + "/TempPdfFile", PdfTarget(W(dir) + u"\\missing\\", u"x"), &error));
  EXPECT_NE(error.find("missing/x.pdf"), std::string::npos) << error;
  EXPECT_TRUE(FileExists(dir + "/TempPdfFile"));
}

TEST(MovePdf, CrossesFileSystems) {
  // /dev/shm is a separate tmpfs on Linux; skip where it is not.
  const std::string shm = "/dev/shm";
  if (!std::filesystem::is_directory(shm)) GTEST_SKIP() << "no /dev/shm";
  const std::string source = shm + "/ostrel-move-test-" + std::to_string(::getpid());
  WriteFile(source, "across");
  const std::string dir = MakeTempFolder();
  WriteFile(dir + "/x.pdf", "taken");
  std::string error;
  const auto moved = MovePdf(source, PdfTarget(W(dir), u"x"), &error);
  ASSERT_TRUE(moved) << error;
  // x.pdf is taken, so the file moved across file systems lands as x0.pdf.
  EXPECT_EQ(*moved, dir + "/x0.pdf");
  EXPECT_EQ(ReadFile(*moved), "across");
  EXPECT_EQ(ReadFile(dir + "/x.pdf"), "taken");
  EXPECT_FALSE(FileExists(source));
  // The copy was made beside the target under a name of its own and renamed in place.
  std::vector<std::string> names;
  // Only x.pdf and x0.pdf remain in the folder, so no temporary copy is left beside them.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"x.pdf", "x0.pdf"}));
}

}  // namespace
}  // namespace ostrel
