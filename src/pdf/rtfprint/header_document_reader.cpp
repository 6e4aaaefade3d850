#include "pdf/rtfprint/header_document_reader.h"

#include <algorithm>

#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

std::string HeaderDocumentPath() { return TempFolder() + "Element.rtf"; }

bool ReadHeaderDocument(const std::string& path, std::u16string& header) {
  std::u16string text;
  if (!ReadSingleByteFile(path, text)) return false;
  text.erase(std::remove(text.begin(), text.end(), u'\n'), text.end());
  header = std::move(text);
  return true;
}

}  // namespace ostrel
