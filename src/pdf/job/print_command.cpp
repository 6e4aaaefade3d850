#include "pdf/job/print_command.h"

namespace ostrel {

namespace {

constexpr std::size_t kNameFieldLimit = 256;

bool IsReservedNameCharacter(char16_t c) {
  return std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos;
}

}  // namespace

std::u16string PrintNameField(std::u16string_view pdf_name) {
  std::u16string field(pdf_name);
  for (char16_t& c : field)
    if (IsReservedNameCharacter(c)) c = u'_';
  if (field.size() > kNameFieldLimit) {
    std::size_t cut = kNameFieldLimit;
    if (field[cut - 1] >= 0xD800 && field[cut - 1] <= 0xDBFF) --cut;
    field.resize(cut);
  }
  return field;
}

std::u16string BuildPrintCommand(std::u16string_view document_path, std::u16string_view output_folder,
                                 std::u16string_view pdf_name, int kind) {
  std::u16string line = u"<";
  line += document_path;
  line += u"><";
  line += output_folder;
  line += u"> ";
  line += PrintNameField(pdf_name);
  line += u' ';
  line += kind == 0 ? u'0' : u'1';
  line += u' ';
  return line;
}

}  // namespace ostrel
