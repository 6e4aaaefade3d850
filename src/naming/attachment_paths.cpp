/*
 * Derives both attachment paths from text and the name rules alone, touching the file system only
 * through the unique-path searches: the folder path fits the item's name, and the file path trims
 * the attachment's name to the path and name limits.
 */
#include "naming/attachment_paths.h"

#include "naming/backslash_path.h"
#include "naming/name_rules.h"

namespace ostrel {

std::u16string AttachmentFolderPath(std::u16string_view output_folder, std::u16string_view item_name) {
  const std::u16string shortened = ShortenPath(std::u16string(output_folder) + CleanName(item_name));
  const std::size_t sep = shortened.rfind(kBackslash);
  const std::size_t start = sep == std::u16string::npos ? 0 : sep + 1;
  // The last level must leave 11 bytes for "Attachments" plus the 10-byte counter reserve, so it
  // keeps at most 234 bytes.
  const std::u16string name = FitNameMax(std::u16string_view(shortened).substr(start),
                                         Utf8Length(kAttachmentsWord) + kUniqueDigitsReserve);
  return UniquePath(shortened.substr(0, start) + name + std::u16string(kAttachmentsWord));
}

std::u16string AttachmentFilePath(std::u16string_view attachment_folder, std::u16string_view attachment_name,
                                  UniqueNameSearch* search) {
  const std::u16string folder = std::u16string(attachment_folder) + kBackslash;
  std::u16string name = SafeNameComponent(CleanName(attachment_name));
  if (name.find(u'.') == std::u16string::npos) name.push_back(u'.');

  // This is the index of the trailing "\". An attachment folder of 239 units gives a folder of 240
  // and last_sep 239; a 21-unit name makes 261 and loses 7 units before its last "." to reach 254.
  const std::size_t last_sep = folder.size() - 1;
  if (folder.size() + name.size() > kAttachmentPathLimit && last_sep <= kAttachmentPathCut) {
    // Delete just before the last "." while the name still has characters there.
    while (folder.size() + name.size() > kAttachmentPathCut) {
      const std::size_t dot = name.rfind(u'.');
      // The name now starts with its last ".", so nothing is left to delete and the path may stay
      // longer than 254.
      if (dot == 0) break;
      // A surrogate pair goes as a whole.
      const bool pair = dot >= 2 && name[dot - 1] >= 0xDC00 && name[dot - 1] <= 0xDFFF &&
                        name[dot - 2] >= 0xD800 && name[dot - 2] <= 0xDBFF;
      name.erase(pair ? dot - 2 : dot - 1, pair ? 2 : 1);
    }
  }
  if (name.find(u"ContactPhoto.") != std::u16string::npos) name += u"jpg";
  name = FitNameMaxKeepExtension(name, kUniqueDigitsReserve);
  return search ? search->UniqueFilePath(folder + name) : UniqueFilePath(folder + name);
}

}  // namespace ostrel
