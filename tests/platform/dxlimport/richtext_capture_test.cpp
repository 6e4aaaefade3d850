#include "platform/dxlimport/richtext_capture.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace ostrel::dxl {
namespace {

std::string Markup(RichTextCapture& capture) {
  std::string out(static_cast<std::size_t>(capture.Size()), '\0');
  EXPECT_TRUE(capture.Read(out.data(), out.size()));
  return out;
}

TEST(RichTextCapture, WritesBackWhatItWasGivenEscaped) {
  SpillBuffer spill(test::MakeTempFolder("capture"), 16);  // small: the markup goes to a file
  RichTextCapture capture(spill);
  const char* root[] = {"style", "a \"b\"", "damaged", "from the export", nullptr};
  capture.Begin(root);
  const char* par[] = {"def", "1\n2\t3 <&>", nullptr};
  const char* none[] = {nullptr};
  capture.Start("par", par);
  capture.Text("x < y & z > w\r\nnext \"quoted\"");
  capture.Start("unknownthing", none);
  capture.Text("kept");
  capture.End("unknownthing");
  capture.End("par");
  ASSERT_TRUE(capture.Finish());
  EXPECT_EQ(capture.Damage(), "");
  EXPECT_EQ(
      Markup(capture),
      "<richtext style=\"a &quot;b&quot;\"><par def=\"1&#10;2&#9;3 &lt;&amp;&gt;\">x &lt; y &amp; z &gt; "
      "w&#13;\nnext \"quoted\"<unknownthing>kept</unknownthing></par></richtext>");
}

TEST(RichTextCapture, DamageIsMarkedOnTheRoot) {
  SpillBuffer spill(test::MakeTempFolder("capture"));
  RichTextCapture capture(spill);
  const char* none[] = {nullptr};
  capture.Begin(none);
  capture.Start("tablerow", none);
  capture.End("tablerow");
  ASSERT_TRUE(capture.Finish());
  EXPECT_EQ(capture.Damage(), "a table row outside a table");
  EXPECT_EQ(Markup(capture),
            "<richtext damaged=\"a table row outside a table\"><tablerow></tablerow></richtext>");
}

}  // namespace
}  // namespace ostrel::dxl
