// How the PDF hand-off tells the user something: the window program shows a message box, the
// command line prints the text, tests record it.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/os/user_dialogs.h"  // MessageIcon

namespace ostrel {

class UserNotifier {
 public:
  virtual ~UserNotifier() = default;
  // Shows text (lines separated by CR LF) with only an OK button; returns when it is closed.
  virtual void ShowMessage(std::u16string_view text, MessageIcon icon) = 0;
};

// Writes each message to a stream (UTF-8, CR LF as LF), for the command line.
class StreamNotifier : public UserNotifier {
 public:
  explicit StreamNotifier(std::ostream& out) : out_(out) {}
  void ShowMessage(std::u16string_view text, MessageIcon icon) override;

 private:
  std::ostream& out_;
};

}  // namespace ostrel
