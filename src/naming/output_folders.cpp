/*
 * Builds the output tree's folder paths and names, and checks length limits, on backslash paths.
 * OutputBaseFolder joins the root and name with separators. ConvertedItemsFolderName asks
 * UniquePath for a free path and keeps only its name part. ListRunOutputFolderName derives an
 * upper-cased name without ".NSF" from a source path. The three limit checks compare summed
 * lengths against the header's constants.
 */
#include "naming/output_folders.h"

#include "naming/backslash_path.h"
#include "naming/name_rules.h"
#include "platform/os/text_edit.h"

namespace ostrel {

namespace {

// Upper case for ASCII and the Latin-1 letters, the characters of file names that the
// system's ANSI code page upper-cases without changing their length.
char16_t ToUpper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  // Latin-1 small letters 0xE0 to 0xFE map to 0xC0 to 0xDE (é 0xE9 gives É 0xC9); 0xF7, the
  // division sign, has no capital and stays.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  // ÿ's capital lies outside Latin-1, at 0x178.
  if (c == 0xFF) return 0x178;
  return c;
}

}  // namespace

std::u16string OutputBaseFolder(std::u16string_view destination_root,
                                std::u16string_view output_folder_name) {
  return WithTrailingSeparator(WithTrailingSeparator(destination_root) + std::u16string(output_folder_name));
}

std::u16string ConvertedItemsFolderName(std::u16string_view destination_root) {
  const std::u16string first = WithTrailingSeparator(destination_root) + std::u16string(kConvertedItems);
  const std::u16string chosen = UniquePath(first);
  // Relies on the chosen path starting with first: D:\Out gives first D:\Out\ConvertedItems (21
  // units), so chosen D:\Out\ConvertedItems0 from 21 - 14 = 7 is ConvertedItems0.
  return chosen.substr(first.size() - kConvertedItems.size());
}

std::u16string ListRunOutputFolderName(std::u16string_view source_path) {
  const std::size_t sep = source_path.find_last_of(u"\\/");
  std::u16string name(sep == std::u16string_view::npos ? source_path : source_path.substr(sep + 1));
  for (char16_t& c : name) c = ToUpper(c);
  // Upper-casing runs first, so ".nsf", ".Nsf" and ".NSF" are all removed.
  return FitNameMax(SafeNameComponent(ReplaceAll(name, u".NSF", u"")));
}

bool DestinationRootTooLong(std::u16string_view destination_root) {
  return destination_root.size() >= kDestinationRootLimit;
}

bool DestinationWithNameTooLong(std::u16string_view destination_root,
                                std::u16string_view output_folder_name) {
  // The 1 counts a "\" even when the root already ends with one: 240 + 1 + 5 = 246 is refused.
  return destination_root.size() + 1 + output_folder_name.size() >= kDestinationWithNameLimit;
}

bool FolderPathTooLong(std::u16string_view destination_root, std::u16string_view output_folder_name,
                       std::u16string_view display_name) {
  // No separator is counted between root and name, and the test is strict: 200 + 20 + 1 + 23 = 244
  // passes, one more is refused.
  return destination_root.size() + output_folder_name.size() + 1 + display_name.size() > kFolderPathLimit;
}

bool IsOutputFolderName(std::string_view name) {
  // In UTF-8 the bytes of multi-byte characters are all 0x80 or higher, so only real "/" and "\"
  // match here.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace ostrel
