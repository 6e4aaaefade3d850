// Message boxes of the console installer: each is written to standard error as its text.
#pragma once

#include "pdf/installer/message_boxes.h"

namespace ostrel {

class ConsoleMessageBoxes : public MessageBoxes {
 public:
  void Show(const std::u16string& text, MessageIcon icon) override;
};

}  // namespace ostrel
