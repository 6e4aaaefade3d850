// Reading the print helper's one-line command line:
//   "<" document path ">" "<" output folder ">" " " PDF name " " kind digit " "
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

struct PrintRequest {
  std::u16string document_path;
  std::u16string output_folder;
  std::u16string pdf_name;
  int kind = 1;  // 0: UTF-16LE plain text, otherwise RTF
};

// The kind is the digit before the final blank; the last ">" ends the path pair and the PDF
// name lies between the blank after it and the final blank before the kind; the document path
// is the text between the first "<" and the first ">", the output folder the text after the
// first "><" up to the last ">". nullopt, with *error saying why, when the line does not
// have this shape.
std::optional<PrintRequest> ParsePrintCommand(std::u16string_view line, std::string* error = nullptr);

}  // namespace ostrel
