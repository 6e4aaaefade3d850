#pragma once

#include <string>
#include <vector>

#include "pdf/installer/message_boxes.h"
#include "platform/os/text.h"

namespace ostrel::test {

// Keeps the message boxes shown, in order.
class RecordingBoxes : public MessageBoxes {
 public:
  void Show(const std::u16string& text, MessageIcon icon) override { shown.push_back({N(text), icon}); }
  struct Box {
    std::string text;
    MessageIcon icon;
  };
  std::vector<Box> shown;
};

}  // namespace ostrel::test
