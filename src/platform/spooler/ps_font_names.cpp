/*
 * Gives each font resource block its own /FontName by editing the PostScript text in place. Only
 * blocks that open at the start of a line count. Each name read is added to a set, and a block
 * whose name is already in the set gets a suffixed name that has not been used yet.
 */
#include "platform/spooler/ps_font_names.h"

#include <set>

#include "platform/spooler/ps_syntax.h"

namespace ostrel::spooler {

namespace {

constexpr std::string_view kFontNameStart = "/FontName /";

}  // namespace

int MakeFontNamesUnique(std::string& postscript) {
  std::set<std::string> used;
  int renamed = 0;
  std::size_t at = 0;
  while ((at = postscript.find(kFontResourceStart, at)) != std::string::npos) {
    // A block marker that does not start a line, for example one quoted inside other text, is
    // stepped over.
    if (at > 0 && postscript[at - 1] != '\n' && postscript[at - 1] != '\r') {
      at += kFontResourceStart.size();
      continue;
    }
    const std::size_t end = postscript.find(kResourceEnd, at);
    // A block with no closing line runs to the end of the text, so its /FontName is searched up to
    // there.
    const std::size_t limit = end == std::string::npos ? postscript.size() : end;
    const std::size_t key = postscript.find(kFontNameStart, at);
    at += kFontResourceStart.size();
    if (key == std::string::npos || key >= limit) continue;
    const std::size_t name_start = key + kFontNameStart.size();
    std::size_t name_end = name_start;
    while (name_end < limit && IsNameCharacter(postscript[name_end])) ++name_end;
    if (name_end == name_start) continue;
    const std::string name = postscript.substr(name_start, name_end - name_start);
    if (used.insert(name).second) continue;
    std::string unique;
    // The lowest free suffix wins. For example, with "Foo" and "Foo_1" already taken, the third
    // "Foo" becomes "Foo_2". The new name also goes into the set, so a later block cannot take it.
    for (int n = 1; !used.insert(unique = name + "_" + std::to_string(n)).second; ++n) {
    }
    postscript.replace(name_start, name.size(), unique);
    ++renamed;
  }
  return renamed;
}

}  // namespace ostrel::spooler
