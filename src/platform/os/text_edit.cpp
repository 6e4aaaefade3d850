#include "platform/os/text_edit.h"

namespace ostrel {

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::u16string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::u16string EraseUntilNone(std::u16string_view text, std::u16string_view what) {
  // Each pass is linear; a new pass is needed only when a deletion joined a new occurrence.
  std::u16string out(text);
  while (out.find(what) != std::u16string::npos) out = ReplaceAll(out, what, u"");
  return out;
}

}  // namespace ostrel
