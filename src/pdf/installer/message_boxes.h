// How the installer shows its few message boxes. The console program prints them on standard
// error; tests record them.
#pragma once

#include <string>

namespace ostrel {

enum class MessageIcon { Information, Error };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void Show(const std::u16string& text, MessageIcon icon) = 0;
};

}  // namespace ostrel
