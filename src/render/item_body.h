// An item's body as handed to the save operations: RTF when the saving mode asked for it and
// the export worked, and always the plain text.
#pragma once

#include <string>

namespace ostrel {

struct ItemBody {
  int isRtf = 0;           // 1 when rtfText is the body
  std::u16string rtfText;  // one character per byte of the exported RTF, without line ends
  std::u16string plainText;
  // The body item could not be read as it was stored (rich text that is not well-formed, a
  // body under a type that holds no body text): the texts are what could be recovered.
  bool damaged = false;
  // Pictures and embedded objects the RTF shows as placeholders, as they cannot be shown.
  int picturesNotShown = 0;
  int objectsNotShown = 0;
};

}  // namespace ostrel
