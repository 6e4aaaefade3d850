/*
 * Tests for finishing a spooled PostScript job in place and for the text it adds. FinishSpoolFile
 * renames font resources whose FontName repeats. It also inserts each page's marks, taken from
 * JobAdditions, at the top of that page's content. AddGlyphTexts adds a glyph-name-to-Unicode
 * dictionary to every font that encodes a listed glyph name. UriLinkMark builds one link
 * annotation as a pdfmark line. Resource and Page build minimal DSC-structured text, so each
 * expected output can be written as a concatenation of the same pieces.
 */
#include "platform/spooler/spool_file.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/spooler/font_glyph_texts.h"
#include "platform/spooler/page_marks.h"
#include "support/test_env.h"

namespace ostrel::spooler {
namespace {

// One font resource as cairo writes it: listed under the font's name, defined under key.
std::string Resource(const std::string& listed, const std::string& font_name, const std::string& key) {
  // FontName and the definefont key are separate arguments, so a test can repeat one name under
  // two keys, as in the "twice" file.
  return "%%BeginResource: font " + listed + "\n11 dict begin\n/FontType 42 def\n/FontName /" + font_name +
         " def\n/sfnts [<00>] def\n/" + key + " currentdict end definefont pop\n%%EndResource\n";
}

std::string Page(int n, const std::string& content) {
  // The page number serves as both label and ordinal; content goes between %%EndPageSetup and
  // showpage, which is where inserted marks are expected to appear.
  return "%%Page: " + std::to_string(n) + " " + std::to_string(n) +
         "\n%%BeginPageSetup\n%%PageBoundingBox: 0 0 595 842\n%%EndPageSetup\n" + content + "showpage\n";
}

// Entry i holds the marks for page i+1; an empty entry means that page gets nothing added, not
// even the fallback line.
JobAdditions Marks(std::vector<std::string> marks) {
  JobAdditions additions;
  additions.page_marks = std::move(marks);
  return additions;
}

// Expected before each page's marks: if the interpreter has no pdfmark, it is defined as
// cleartomark, so a mark's "[ ... pdfmark" clears back to its own "[" instead of failing.
constexpr char kFallback[] = "/pdfmark where {pop} {userdict /pdfmark /cleartomark load put} ifelse\n";

// With all names unique, the file is left byte for byte as it was; a path that cannot be read
// fails, and the error names the file.
TEST(SpoolFile, FileIsRewrittenOnlyWhenANameChanges) {
  const std::string dir = test::MakeTempFolder();
  const std::string unique = Resource("A", "A", "f-0-0") + Resource("B", "B", "f-1-0");
  test::WriteFile(dir + "/unique.ps", unique);
  test::WriteFile(dir + "/twice.ps", Resource("A", "A", "f-0-0") + Resource("A", "A", "f-0-1"));
  std::string error;
  ASSERT_TRUE(FinishSpoolFile(dir + "/unique.ps", {}, &error)) << error;
  EXPECT_EQ(test::ReadFile(dir + "/unique.ps"), unique);
  ASSERT_TRUE(FinishSpoolFile(dir + "/twice.ps", {}, &error)) << error;
  // The second resource named "A" becomes "A_1" while its key f-0-1 stays; the first keeps its
  // name.
  EXPECT_EQ(test::ReadFile(dir + "/twice.ps"), Resource("A", "A", "f-0-0") + Resource("A", "A_1", "f-0-1"));
  EXPECT_FALSE(FinishSpoolFile(dir + "/missing.ps", {}, &error));
  EXPECT_NE(error.find("missing.ps"), std::string::npos);
}

// The fallback line is repeated on every page that has marks, and page 2, whose entry is empty,
// stays exactly as written.
TEST(SpoolFile, EachPageGetsItsOwnMarksAtTheStartOfItsContent) {
  const std::string dir = test::MakeTempFolder();
  const std::string job = "%!PS-Adobe-3.0\n" + Resource("A", "A", "f-0-0") + Page(1, "p1\n") +
                          Page(2, "p2\n") + Page(3, "p3\n") + "%%Trailer\n%%EOF\n";
  test::WriteFile(dir + "/job.ps", job);
  std::string error;
  ASSERT_TRUE(FinishSpoolFile(dir + "/job.ps",
                              Marks({"[ /one /ANN pdfmark\n", "", "[ /three /ANN pdfmark\n"}), &error))
      << error;
  EXPECT_EQ(test::ReadFile(dir + "/job.ps"),
            "%!PS-Adobe-3.0\n" + Resource("A", "A", "f-0-0") +
                Page(1, std::string(kFallback) + "[ /one /ANN pdfmark\np1\n") + Page(2, "p2\n") +
                Page(3, std::string(kFallback) + "[ /three /ANN pdfmark\np3\n") + "%%Trailer\n%%EOF\n");

  // Marks for a page the job does not have are an error; empty ones are not.
  test::WriteFile(dir + "/short.ps", Page(1, "p1\n"));
  // Three empty entries on a one-page job pass, because empty entries for missing pages are
  // ignored.
  EXPECT_TRUE(FinishSpoolFile(dir + "/short.ps", Marks({"", "", ""}), &error)) << error;
  // A non-empty entry for page 2 of a one-page job fails, and the check on the next line shows the
  // file left untouched.
  EXPECT_FALSE(FinishSpoolFile(dir + "/short.ps", Marks({"", "[ /two /ANN pdfmark\n"}), &error));
  EXPECT_EQ(test::ReadFile(dir + "/short.ps"), Page(1, "p1\n"));
}

// The FontInfo line is inserted just before the text that closes each font's dictionary, whether
// that text is "currentdict end definefont" or "currentdict end" followed by eexec. Only names
// both in the map and in a font's Encoding are written, so uni0645 and uniE003 are absent. The
// return of 2 counts the fonts changed, not the three glyphs written. Texts are UTF-16 code units
// in hex, so the emoji gives the surrogate pair D83D DE00 and "ffi" gives 0066 0066 0069.
TEST(FontGlyphTexts, EachFontGetsTheTextsOfTheNamesItUsesBeforeItsDictionaryCloses) {
  // A TrueType font as cairo writes it, a Type 1 font whose dictionary goes on encrypted, and a
  // font that uses none of the names.
  const std::string type42 =
      "%%BeginResource: font DejaVuSans\n11 dict begin\n/FontType 42 def\n/FontName /DejaVuSans def\n"
      "/Encoding 256 array def\nEncoding 1 /uniE000 put\nEncoding 2 /uni0645 put\nEncoding 3 /uniE002 put\n"
      "/CharStrings 4 dict dup begin\n/.notdef 0 def\n/uniE000 1 def\n/uni0645 2 def\n/uniE002 3 def\n"
      "end readonly def\n/sfnts [<00>] def\n";
  const std::string type42_end = "/f-0-0 currentdict end definefont pop\n%%EndResource\n";
  const std::string type1 =
      "%%BeginResource: font f-1-0\n11 dict begin\n/FontName /f-1-0 def\n/Encoding 256 array\n"
      "dup 1 /uniE001 put\nreadonly def\n";
  const std::string type1_end = "currentdict end\ncurrentfile eexec\nf983ef00\n%%EndResource\n";
  const std::string plain =
      "%%BeginResource: font A\n/FontName /A def\nEncoding 1 /a put\n"
      "/f-2-0 currentdict end definefont pop\n%%EndResource\n";
  std::string ps = type42 + type42_end + type1 + type1_end + plain;
  const std::map<std::string, std::u16string> texts = {
      {"uniE000", u"😀"}, {"uniE001", u"لا"}, {"uniE002", u"ffi"}, {"uniE003", u"unused"}};
  EXPECT_EQ(AddGlyphTexts(ps, texts), 2);
  EXPECT_EQ(
      ps, type42 +
              "/FontInfo << /GlyphNames2Unicode << /uniE000 <D83DDE00> /uniE002 <006600660069> >> >> def\n" +
              type42_end + type1 + "/FontInfo << /GlyphNames2Unicode << /uniE001 <06440627> >> >> def\n" +
              type1_end + plain);
}

// Coordinates are printed with two decimals. Parentheses and backslash get a backslash escape, and
// the 0x7F byte becomes the octal escape \177.
TEST(PageMarks, UriLinkMarkEscapesWhatAPostScriptStringCannotHoldAsItIs) {
  EXPECT_EQ(UriLinkMark(72, 700.5, 144.25, 712, "https://example.com/a(b)\\c\x7F"),
            "[ /Rect [72.00 700.50 144.25 712.00] /Border [0 0 0] /Action << /Subtype /URI "
            "/URI (https://example.com/a\\(b\\)\\\\c\\177) >> /Subtype /Link /ANN pdfmark\n");
}

}  // namespace
}  // namespace ostrel::spooler
