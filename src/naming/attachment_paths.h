// Where an item's attachments go: the attachment folder beside the item's PDF and the path of
// each detached file. Backslash paths; both functions look at the file system to stay unique but
// create nothing.
#pragma once

#include <string>
#include <string_view>

#include "naming/name_rules.h"

namespace ostrel {

// The word that ends the name of an attachment folder.
inline constexpr std::u16string_view kAttachmentsWord = u"Attachments";

// The attachment path limits in characters: a folder + name longer than 253 is cut to 254.
inline constexpr std::size_t kAttachmentPathLimit = 253;
inline constexpr std::size_t kAttachmentPathCut = 254;

// The attachment folder of an item: output_folder (ending with "\") + CleanName(item_name),
// shortened by ShortenPath, + "Attachments", made unique by UniquePath (a second folder for
// the item "Budget" is "BudgetAttachments0"). The item name part is cut further when needed so
// that the folder name, with "Attachments" and a uniqueness counter, fits the file system's
// name limit. The caller creates the one directory and detaches only when that succeeds.
std::u16string AttachmentFolderPath(std::u16string_view output_folder, std::u16string_view item_name);

// The path at which an attachment with the given name is detached into the attachment folder
// (given without trailing "\"):
//  - double quote, "*", "/", ":", "<", ">", "?", "\" and "|" become "_" (a:b?.txt -> a_b_.txt);
//    a name that is then "", "." or ".." becomes "_", "_" or "__", so it cannot name the
//    folder itself or its parent;
//  - a name without "." gets "." appended (README -> README.);
//  - when folder + "\" + name is longer than 253 characters and the last "\" stands at index
//    254 or lower, characters just before the name's last "." are deleted until the path has
//    254 characters; only characters of the name are ever deleted;
//  - a name containing "ContactPhoto." gets "jpg" appended (ContactPhoto -> ContactPhoto.jpg);
//  - the name is cut before its extension to fit the file system's name limit with room for
//    a uniqueness counter;
//  - finally UniqueFilePath: a second ContactPhoto.jpg becomes ContactPhoto0.jpg. With a
//    search given, through it, so that the detaching of one folder's attachments remembers
//    where the search for each name stopped.
std::u16string AttachmentFilePath(std::u16string_view attachment_folder, std::u16string_view attachment_name,
                                  UniqueNameSearch* search = nullptr);

}  // namespace ostrel
