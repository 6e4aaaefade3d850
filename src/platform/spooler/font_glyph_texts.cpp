#include "platform/spooler/font_glyph_texts.h"

#include <set>
#include <string_view>

#include "platform/spooler/ps_syntax.h"

namespace ostrel::spooler {

namespace {

// The font dictionary is still the current one up to this line; Type 1 fonts go on past it in
// encrypted form, so the entry goes before it.
constexpr std::string_view kDictionaryEnd = "currentdict end";

// UTF-16BE as a PostScript hex string.
std::string HexString(const std::u16string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "<";
  for (char16_t unit : text)
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 15];
  return out + ">";
}

}  // namespace

int AddGlyphTexts(std::string& postscript, const std::map<std::string, std::u16string>& texts) {
  if (texts.empty()) return 0;
  int changed = 0;
  std::size_t at = 0;
  while ((at = postscript.find(kFontResourceStart, at)) != std::string::npos) {
    const std::size_t end = std::min(postscript.find(kResourceEnd, at), postscript.size());
    const std::size_t dictionary_end = postscript.find(kDictionaryEnd, at);
    at += kFontResourceStart.size();
    if (dictionary_end >= end) continue;
    const std::size_t line = postscript.rfind('\n', dictionary_end);
    if (line == std::string::npos || line < at) continue;
    // The names this font's clear text uses.
    std::set<std::string> used;
    for (std::size_t slash = postscript.find('/', at); slash < line;
         slash = postscript.find('/', slash + 1)) {
      std::size_t name_end = slash + 1;
      while (name_end < line && IsNameCharacter(postscript[name_end])) ++name_end;
      const std::string name = postscript.substr(slash + 1, name_end - slash - 1);
      if (texts.count(name)) used.insert(name);
    }
    if (used.empty()) continue;
    std::string entry = "/FontInfo << /GlyphNames2Unicode <<";
    for (const std::string& name : used) entry += " /" + name + " " + HexString(texts.at(name));
    entry += " >> >> def";
    postscript.insert(line + 1, entry + "\n");
    at = line + entry.size() + 1;
    ++changed;
  }
  return changed;
}

}  // namespace ostrel::spooler
