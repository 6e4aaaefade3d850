// The PDF settings a user chooses: encryption with its two passwords and four permissions,
// and the paper size.
#pragma once

#include <string>

namespace ostrel {

struct PdfSettings {
  bool encrypt = false;
  std::u16string open_password;
  std::u16string permission_password;
  bool allow_print = true;
  bool allow_copy = true;
  bool allow_modify = true;
  bool allow_annotate = true;
  std::u16string paper_size;  // "A4" or "letter"; empty until the settings are applied
};

}  // namespace ostrel
