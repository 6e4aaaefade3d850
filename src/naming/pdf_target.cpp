/*
 * Builds the path an item's PDF takes. Reserved characters are dropped from the name, which is
 * joined to the folder with ".pdf". An over-long target is shortened just before its last dot, and
 * the file name is then cut to fit NAME_MAX with the extension kept. UniquePdfPath hands that
 * target to UniqueFilePath for a free variant.
 */
#include "naming/pdf_target.h"

#include "naming/backslash_path.h"
#include "naming/name_rules.h"

namespace ostrel {

namespace {

constexpr std::u16string_view kExtension = u".pdf";

bool IsReservedNameCharacter(char16_t c) {
  return std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

std::u16string PdfTarget(std::u16string_view output_folder, std::u16string_view pdf_name) {
  std::u16string name;
  for (char16_t c : pdf_name)
    if (!IsReservedNameCharacter(c)) name.push_back(c);
  if (name.empty()) name = u"PdfFile";

  std::u16string target(output_folder);
  // An empty folder gives the bare file name; a folder ending in either separator gets none added.
  if (!target.empty() && target.back() != kBackslash && target.back() != u'/') target += kBackslash;
  target += name;
  target += kExtension;

  std::size_t separator = target.find_last_of(u"\\/");
  if (target.size() > kMaxTargetLength &&
      (separator == std::u16string::npos || separator <= kMaxFolderSeparatorIndex)) {
    const std::size_t dot = target.rfind(u'.');
    // ".pdf" was just appended, so dot is its dot; a 260-unit target removes the 9 units before
    // it.
    std::size_t from = dot - (target.size() - kMaxTargetLength);
    // Steps back so that a surrogate pair is not split, leaving 250 units.
    if (from > 0 && IsHighSurrogate(target[from - 1])) --from;
    target.erase(from, dot - from);
    // Looked up again because the erase shifts positions.
    separator = target.find_last_of(u"\\/");
  }

  const std::size_t start = separator == std::u16string::npos ? 0 : separator + 1;
  // Room is kept for the digits that UniqueFilePath may append.
  return target.substr(0, start) + FitNameMaxKeepExtension(target.substr(start), kUniqueDigitsReserve);
}

std::u16string UniquePdfPath(std::u16string_view output_folder, std::u16string_view pdf_name) {
  return UniqueFilePath(PdfTarget(output_folder, pdf_name));
}

}  // namespace ostrel
