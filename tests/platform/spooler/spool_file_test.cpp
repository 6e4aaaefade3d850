#include "platform/spooler/spool_file.h"

#include <gtest/gtest.h>

#include "platform/spooler/page_marks.h"
#include "support/test_env.h"

namespace ostrel::spooler {
namespace {

// One font resource as cairo writes it: listed under the font's name, defined under key.
std::string Resource(const std::string& listed, const std::string& font_name, const std::string& key) {
  return "%%BeginResource: font " + listed + "\n11 dict begin\n/FontType 42 def\n/FontName /" + font_name +
         " def\n/sfnts [<00>] def\n/" + key + " currentdict end definefont pop\n%%EndResource\n";
}

std::string Page(int n, const std::string& content) {
  return "%%Page: " + std::to_string(n) + " " + std::to_string(n) +
         "\n%%BeginPageSetup\n%%PageBoundingBox: 0 0 595 842\n%%EndPageSetup\n" + content + "showpage\n";
}

JobAdditions Marks(std::vector<std::string> marks) {
  JobAdditions additions;
  additions.page_marks = std::move(marks);
  return additions;
}

constexpr char kFallback[] = "/pdfmark where {pop} {userdict /pdfmark /cleartomark load put} ifelse\n";

TEST(SpoolFile, FileIsRewrittenOnlyWhenANameChanges) {
  const std::string dir = test::MakeTempFolder();
  const std::string unique = Resource("A", "A", "f-0-0") + Resource("B", "B", "f-1-0");
  test::WriteFile(dir + "/unique.ps", unique);
  test::WriteFile(dir + "/twice.ps", Resource("A", "A", "f-0-0") + Resource("A", "A", "f-0-1"));
  std::string error;
  ASSERT_TRUE(FinishSpoolFile(dir + "/unique.ps", {}, &error)) << error;
  EXPECT_EQ(test::ReadFile(dir + "/unique.ps"), unique);
  ASSERT_TRUE(FinishSpoolFile(dir + "/twice.ps", {}, &error)) << error;
  EXPECT_EQ(test::ReadFile(dir + "/twice.ps"), Resource("A", "A", "f-0-0") + Resource("A", "A_1", "f-0-1"));
  EXPECT_FALSE(FinishSpoolFile(dir + "/missing.ps", {}, &error));
  EXPECT_NE(error.find("missing.ps"), std::string::npos);
}

TEST(SpoolFile, EachPageGetsItsOwnMarksAtTheStartOfItsContent) {
  const std::string dir = test::MakeTempFolder();
  const std::string job = "%!PS-Adobe-3.0\n" + Resource("A", "A", "f-0-0") + Page(1, "p1\n") + Page(2, "p2\n") +
                          Page(3, "p3\n") + "%%Trailer\n%%EOF\n";
  test::WriteFile(dir + "/job.ps", job);
  std::string error;
  ASSERT_TRUE(FinishSpoolFile(dir + "/job.ps", Marks({"[ /one /ANN pdfmark\n", "", "[ /three /ANN pdfmark\n"}),
                              &error))
      << error;
  EXPECT_EQ(test::ReadFile(dir + "/job.ps"), "%!PS-Adobe-3.0\n" + Resource("A", "A", "f-0-0") +
                                                 Page(1, std::string(kFallback) + "[ /one /ANN pdfmark\np1\n") +
                                                 Page(2, "p2\n") +
                                                 Page(3, std::string(kFallback) + "[ /three /ANN pdfmark\np3\n") +
                                                 "%%Trailer\n%%EOF\n");

  // Marks for a page the job does not have are an error; empty ones are not.
  test::WriteFile(dir + "/short.ps", Page(1, "p1\n"));
  EXPECT_TRUE(FinishSpoolFile(dir + "/short.ps", Marks({"", "", ""}), &error)) << error;
  EXPECT_FALSE(FinishSpoolFile(dir + "/short.ps", Marks({"", "[ /two /ANN pdfmark\n"}), &error));
  EXPECT_EQ(test::ReadFile(dir + "/short.ps"), Page(1, "p1\n"));
}

TEST(SpoolFile, TheSetupAsksThePdfWriterToKeepPicturesAsDrawn) {
  const std::string dir = test::MakeTempFolder();
  test::WriteFile(dir + "/job.ps", "%!PS-Adobe-3.0\n%%BeginSetup\n%%EndSetup\n" + Page(1, "p1\n"));
  std::string error;
  ASSERT_TRUE(FinishSpoolFile(dir + "/job.ps", {}, &error)) << error;
  const std::string job = test::ReadFile(dir + "/job.ps");
  EXPECT_TRUE(job.starts_with("%!PS-Adobe-3.0\n%%BeginSetup\n/setdistillerparams where {pop << "
                              "/DownsampleColorImages false ")) << job;
  for (const char* param : {"/DownsampleGrayImages false", "/DownsampleMonoImages false",
                            "/ColorImageFilter /FlateEncode", "/GrayImageFilter /FlateEncode"})
    EXPECT_NE(job.find(param), std::string::npos) << param;
  EXPECT_TRUE(job.ends_with("%%EndSetup\n" + Page(1, "p1\n"))) << job;
}

TEST(PageMarks, UriLinkMarkEscapesWhatAPostScriptStringCannotHoldAsItIs) {
  EXPECT_EQ(UriLinkMark(72, 700.5, 144.25, 712, "https://example.com/a(b)\\c\x7F"),
            "[ /Rect [72.00 700.50 144.25 712.00] /Border [0 0 0] /Action << /Subtype /URI "
            "/URI (https://example.com/a\\(b\\)\\\\c\\177) >> /Subtype /Link /ANN pdfmark\n");
}

}  // namespace
}  // namespace ostrel::spooler
