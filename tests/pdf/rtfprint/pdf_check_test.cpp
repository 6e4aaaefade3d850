/*
 * Checks IsCompletePdf. It accepts a file only when it begins with the %PDF header and has the
 * %%EOF marker at its end. Missing, empty, cut or PostScript files are refused.
 */
#include "pdf/rtfprint/pdf_check.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace ostrel {
namespace {

TEST(IsCompletePdf, NeedsTheHeaderAndTheEndMarker) {
  const std::string dir = test::MakeTempFolder();
  struct Case {
    const char* name;
    std::string bytes;
    bool complete;
  };
  const Case cases[] = {
      {"whole", "%PDF-1.4\n" + std::string(5000, 'x') + "\ntrailer\n%%EOF\n", true},
      {"cut", "%PDF-1.4\n" + std::string(5000, 'x'), false},               // still being written
      {"early eof", "%PDF-1.4\n%%EOF\n" + std::string(5000, 'x'), false},  // marker not at the end
      {"empty", "", false},
      {"not a pdf", "%!PS-Adobe-3.0\n%%EOF\n", false},
  };
  for (const Case& c : cases) {
    test::WriteFile(dir + "/" + c.name, c.bytes);
    // Each case is written under its own name in one temporary folder.
    EXPECT_EQ(IsCompletePdf(dir + "/" + c.name), c.complete) << c.name;
  }
  EXPECT_FALSE(IsCompletePdf(dir + "/missing"));
}

}  // namespace
}  // namespace ostrel
