#include "platform/spooler/ps_font_names.h"

#include <gtest/gtest.h>

namespace ostrel::spooler {
namespace {

// One font resource as cairo writes it: listed under the font's name, defined under key.
std::string Resource(const std::string& listed, const std::string& font_name, const std::string& key) {
  return "%%BeginResource: font " + listed + "\n11 dict begin\n/FontType 42 def\n/FontName /" + font_name +
         " def\n/sfnts [<00>] def\n/" + key + " currentdict end definefont pop\n%%EndResource\n";
}

TEST(FontNames, EveryFontResourceGetsItsOwnName) {
  const std::string pages = "%%EndSetup\n/f-0-1 1 Tf (x) Tj\n(/FontName /LiberationSans def) show\n";
  std::string ps = "%!PS-Adobe-3.0\n%%BeginSetup\n" + Resource("LiberationSans", "LiberationSans", "f-0-0") +
                   Resource("LiberationSans_1", "LiberationSans_1", "f-1-0") +
                   Resource("LiberationSans", "LiberationSans", "f-0-1") +
                   Resource("LiberationSans", "LiberationSans", "f-0-2") +
                   Resource("f-2-0", "f-2-0", "f-2-0") + pages;
  EXPECT_EQ(MakeFontNamesUnique(ps), 2);
  // The second and third subsets get the first free names; everything else stays as it was.
  EXPECT_EQ(ps, "%!PS-Adobe-3.0\n%%BeginSetup\n" + Resource("LiberationSans", "LiberationSans", "f-0-0") +
                    Resource("LiberationSans_1", "LiberationSans_1", "f-1-0") +
                    Resource("LiberationSans", "LiberationSans_2", "f-0-1") +
                    Resource("LiberationSans", "LiberationSans_3", "f-0-2") +
                    Resource("f-2-0", "f-2-0", "f-2-0") + pages);
}

}  // namespace
}  // namespace ostrel::spooler
