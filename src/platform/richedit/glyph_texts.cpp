#include "platform/richedit/glyph_texts.h"

#include <cstdio>

#include "platform/os/text.h"

namespace ostrel {

std::string GlyphTexts::StandIn(const void* face, unsigned glyph, std::string_view text) {
  auto [it, added] = given_.try_emplace({face, glyph}, char16_t{0});
  if (added) {
    if (texts_.size() >= kCount) {
      given_.erase(it);
      return std::string(text);
    }
    it->second = static_cast<char16_t>(kFirst + texts_.size());
    texts_[it->second] = Utf8ToUtf16(text);
  }
  return Utf16ToUtf8(std::u16string(1, it->second));
}

std::map<std::string, std::u16string> GlyphTexts::Names() const {
  std::map<std::string, std::u16string> names;
  for (const auto& [c, text] : texts_) {
    char name[16];
    std::snprintf(name, sizeof name, "uni%04X", static_cast<unsigned>(c));
    names.emplace(name, text);
  }
  return names;
}

}  // namespace ostrel
