/*
 * Builds the header document's path in the temporary folder and reads the file as single-byte
 * text; JoinHeaderLines merges its lines, and header is left untouched when the read fails.
 */
#include "pdf/rtfprint/header_document_reader.h"

#include "pdf/compose/item_document.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

std::string HeaderDocumentPath() { return TempFolder() + "Element.rtf"; }

bool ReadHeaderDocument(const std::string& path, std::u16string& header) {
  std::u16string text;
  if (!ReadSingleByteFile(path, text)) return false;
  header = JoinHeaderLines(text);
  return true;
}

}  // namespace ostrel
