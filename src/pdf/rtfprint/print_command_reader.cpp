/*
 * Splits the helper's command line from its end inward. It takes the kind digit first, then
 * locates the angle-bracket pair and the PDF name by searching for ">", "<" and "><".
 */
#include "pdf/rtfprint/print_command_reader.h"

namespace ostrel {

namespace {

std::optional<PrintRequest> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<PrintRequest> ParsePrintCommand(std::u16string_view line, std::string* error) {
  // For example, "<a.rtf><out> My Doc 1 " gives kind 1 and leaves "<a.rtf><out> My Doc " for the
  // rest of the parse.
  if (line.size() < 2 || line.back() != u' ' || line[line.size() - 2] < u'0' || line[line.size() - 2] > u'9')
    return Fail(error, "the command line does not end with the document kind digit and a blank");
  PrintRequest request;
  request.kind = line[line.size() - 2] - u'0';
  const std::u16string_view rest = line.substr(0, line.size() - 2);

  const std::size_t last_close = rest.rfind(u'>');
  const std::size_t first_open = rest.find(u'<');
  const std::size_t first_close = rest.find(u'>');
  const std::size_t pair = rest.find(u"><");
  // The first ">" must be the one in "><". A pair+2 equal to last_close is accepted as an empty
  // output folder; anything beyond it means no second ">" exists.
  if (last_close == std::u16string_view::npos || first_open != 0 || pair == std::u16string_view::npos ||
      pair != first_close || pair + 2 > last_close)
    return Fail(error, "the command line does not begin with <document path><output folder>");

  // Since last_close is the last ">", the name can never contain ">", while the output folder may.
  std::u16string_view name = rest.substr(last_close + 1);
  if (name.empty() || name.front() != u' ')
    return Fail(error, "the command line has no blank before the PDF name");
  name.remove_prefix(1);
  if (name.empty() || name.back() != u' ')
    return Fail(error, "the command line has no blank after the PDF name");
  name.remove_suffix(1);

  // The document path cannot contain ">", and it may be empty, as in "<><out>".
  request.document_path = rest.substr(1, first_close - 1);
  request.output_folder = rest.substr(pair + 2, last_close - pair - 2);
  request.pdf_name = name;
  return request;
}

}  // namespace ostrel
