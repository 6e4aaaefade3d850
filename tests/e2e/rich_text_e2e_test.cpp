// A hand-written DXL export whose e-mail holds the rich-text constructs of real Notes mail
// (links to Notes documents, lists, code, hidden paragraphs, sections, rules, measured tables,
// pictures of every format, embedded objects), converted by both engines and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "e2e_support.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

std::string Source() { return std::string(OSTREL_SOURCE_DIR) + "/tests/e2e/data/rich_text/Inbox.dxl"; }

// The text without its line breaks and the hyphens a long URL may get where it wraps.
std::string WithoutSpace(std::string text) {
  for (std::size_t at; (at = text.find("\xE2\x80\x90")) != std::string::npos;) text.erase(at, 3);
  std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0 || c == '-'; });
  return text;
}

std::string OnlyPdf(const std::string& dir) {
  std::string found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.path().extension() == ".pdf") {
      EXPECT_TRUE(found.empty()) << "a second PDF: " << entry.path();
      found = entry.path().string();
    }
  return found;
}

TEST(RichTextEndToEnd, EveryConstructPrintsInBothEngines) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("richtext");
  for (const std::string engine : {"chain", "direct"}) {
    SCOPED_TRACE(engine);
    const std::string dest = work + "/" + engine;
    const CommandResult run =
        RunOstrelconv("--convert " + Quote(Source()) + " --dest " + Quote(dest) +
                      " --mode rtf-best --engine " + engine + " --report " + Quote(dest + ".jsonl"));
    // The picture that cannot be decoded and the object without a preview make the item not
    // whole, and the run's status 1.
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("Items converted, but not whole: 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("/Rich text of every kind - picture not shown; object not shown\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(test::ReadFile(dest + ".jsonl").find("\"damage\":[\"picture not shown\",\"object not shown\"]"),
              std::string::npos);

    const std::string pdf = OnlyPdf(dest);
    ASSERT_FALSE(pdf.empty());
    const std::string text = WithoutSpace(PdfText(pdf));
    for (const char* shown :
         {"SeeBudget2014(notes://Mail01/85257B6A005E3F2B/0A1B2C3D4E5F60718293A4B5C6D7E8F9/"
          "F9E8D7C6B5A4938271605F4E3D2C1B0A)andLinktoaNotesview(notes:///85257B6A005E3F2B/"
          "0A1B2C3D4E5F60718293A4B5C6D7E8F9).",
          "1.Collectthefigures", "a.fromsales", "b.fromfinance", "2.Drawtheslides",
          "\xE2\x80\xA2"
          "coffee",
          "Total:SaveitHoverhere", "Background", "Thesection'scontent.", "Aftertherule.", "Quarter",
          "Revenue", "Pictures:", "GIFpicture", "Objects:", "Word.Document.8object"})
      EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    for (const char* hidden : {"Printednowhere", "@Sum", "@Command", "Thepopuptext", "@IsMember", "R0lGOD"})
      EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
    // GIF, BMP, Notes bitmap and the object's preview; the placeholders are drawn boxes.
    const std::string images = test::RunCapture("pdfimages -list " + Quote(pdf) + " 2>/dev/null");
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n') - 2, 4) << images;
  }
  // The direct engine writes the Notes links as link annotations.
  const std::string annotations = test::RunCapture("qpdf --qdf --object-streams=disable " +
                                                   Quote(OnlyPdf(work + "/direct")) + " - 2>/dev/null");
  EXPECT_NE(annotations.find("/URI (notes://Mail01/85257B6A005E3F2B/0A1B2C3D4E5F60718293A4B5C6D7E8F9/"
                             "F9E8D7C6B5A4938271605F4E3D2C1B0A)"),
            std::string::npos);
  EXPECT_NE(annotations.find("/URI (notes:///85257B6A005E3F2B/0A1B2C3D4E5F60718293A4B5C6D7E8F9)"),
            std::string::npos);
}

}  // namespace
}  // namespace ostrel::e2e
