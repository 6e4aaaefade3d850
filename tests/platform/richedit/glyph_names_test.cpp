// Glyphs drawn on PostScript get names that carry their text: an emoji, a ligature and the
// contextual forms of Arabic letters get private-use names whose texts the layout reports;
// glyphs of plain letters keep the names of their characters.
#include <cairo-ps.h>
#include <gtest/gtest.h>

#include "platform/os/text.h"
#include "platform/richedit/rich_layout.h"
#include "platform/richedit/rtf_reader.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

const FormatRangeRequest kPage{{1440, 1440, 10080, 14400}, {0, 0, 11520, 15840}};

std::string RtfText(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
  }
  return out;
}

TEST(GlyphNames, GlyphsWithoutACharacterOfTheirOwnGetNamesThatCarryTheirText) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 " + RtfText(u"Abc 😀 مرحبا بالعالم") + "\\par}";
  const RichDocument doc = *ReadRtf(rtf);
  const std::string path = test::MakeTempFolder() + "/page.ps";
  cairo_surface_t* surface = cairo_ps_surface_create(path.c_str(), 576, 792);
  cairo_t* cr = cairo_create(surface);
  RichLayout layout(doc);
  layout.FormatRange(cr, 72.0, kPage);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);

  const auto names = layout.GlyphNames();
  std::u16string texts;
  for (const auto& [name, text] : names) {
    EXPECT_TRUE(name.starts_with("uniE") || name.starts_with("uniF")) << name;
    texts += text;
  }
  // The emoji and the Arabic letters drawn in their joined forms; never a plain Latin letter.
  EXPECT_NE(texts.find(u"😀"), std::u16string::npos) << Utf16ToUtf8(texts);
  for (char16_t c : std::u16string_view(u"مرحبالع"))
    EXPECT_NE(texts.find(c), std::u16string::npos) << Utf16ToUtf8(texts);
  EXPECT_EQ(texts.find_first_of(u"Abc"), std::u16string::npos) << Utf16ToUtf8(texts);

  const std::string ps = test::ReadFile(path);
  for (const auto& [name, text] : names) EXPECT_NE(ps.find("/" + name + " "), std::string::npos) << name;
  for (const char* name : {"/A ", "/b ", "/c "}) EXPECT_NE(ps.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace ostrel
