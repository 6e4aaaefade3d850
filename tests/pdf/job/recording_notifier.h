// A notifier that keeps every message, for tests.
#pragma once

#include <string>
#include <vector>

#include "pdf/job/user_notifier.h"

namespace ostrel::test {

class RecordingNotifier : public UserNotifier {
 public:
  void ShowMessage(std::u16string_view text, MessageIcon icon) override {
    messages.emplace_back(text);
    icons.push_back(icon);
  }
  std::vector<std::u16string> messages;
  std::vector<MessageIcon> icons;
};

}  // namespace ostrel::test
