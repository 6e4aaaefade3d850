/*
 * Concatenates the bracketed document path and output folder, the cleaned PDF name and the kind
 * digit, each of the last two followed by a space.
 */
#include "pdf/job/print_command.h"

#include "naming/name_rules.h"

namespace ostrel {

std::u16string BuildPrintCommand(std::u16string_view document_path, std::u16string_view output_folder,
                                 std::u16string_view pdf_name, BodyKind kind) {
  // Example: "/w/a.rtf", folder "/o/", name "Re" and Rtf give "</w/a.rtf></o/> Re 1 ".
  std::u16string line = u"<";
  line += document_path;
  line += u"><";
  line += output_folder;
  line += u"> ";
  line += PdfNameField(pdf_name);
  line += u' ';
  line += kind == BodyKind::Text ? u'0' : u'1';
  line += u' ';
  return line;
}

}  // namespace ostrel
