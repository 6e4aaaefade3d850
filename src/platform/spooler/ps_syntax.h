// Pieces of the PostScript that cairo writes for a print job, shared by the changes made to
// the job before it is submitted.
#pragma once

#include <string_view>

namespace ostrel::spooler {

// The lines that open and close a font resource.
inline constexpr std::string_view kFontResourceStart = "%%BeginResource: font ";
inline constexpr std::string_view kResourceEnd = "%%EndResource";

// PostScript name characters: anything but white space and the delimiters ()<>[]{}/%.
inline bool IsNameCharacter(char c) {
  return static_cast<unsigned char>(c) > ' ' &&
         std::string_view("()<>[]{}/%").find(c) == std::string_view::npos;
}

}  // namespace ostrel::spooler
