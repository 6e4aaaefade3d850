// The output tree of a run: the output base folder of a source, the output folder name of a
// source, and the length limits checked before anything is written. Backslash paths throughout.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The output folder name of a single-source run.
inline constexpr std::u16string_view kConvertedItems = u"ConvertedItems";

// Length limits in characters.
inline constexpr std::size_t kDestinationRootLimit = 241;      // root of this length is refused
inline constexpr std::size_t kDestinationWithNameLimit = 246;  // root + "\" + name refused
inline constexpr std::size_t kFolderPathLimit = 244;           // longer asks for a new root

// destination root, a "\" when the root does not end with one, the output folder name, and a
// "\" when the name does not end with one: D:\Out\ and ConvertedItems give D:\Out\ConvertedItems\.
std::u16string OutputBaseFolder(std::u16string_view destination_root, std::u16string_view output_folder_name);

// "ConvertedItems", or, when something exists at root + "\" + "ConvertedItems", the first of
// "ConvertedItems0", "ConvertedItems1", ... at which nothing exists.
std::u16string ConvertedItemsFolderName(std::u16string_view destination_root);

// True when name (UTF-8, as files keep it) can be an output folder: one level below the
// destination, a real name ("", ".", ".." and names holding a separator are not).
bool IsOutputFolderName(std::string_view name);

// The output folder name of a source of a list run: the source path's last part (after its
// last "\" or "/", the whole path when it has neither), upper-cased, with every ".NSF" removed;
// C:\Mail\jdoe.nsf gives JDOE. A result that would be empty, "." or ".." is made safe ("_",
// "_", "__") and it is cut to fit the file system's name limit.
std::u16string ListRunOutputFolderName(std::u16string_view source_path);

// The destination dialog's checks: a root of 241 characters or more, and root + "\" + output
// folder name of 246 characters or more, are refused.
bool DestinationRootTooLong(std::u16string_view destination_root);
bool DestinationWithNameTooLong(std::u16string_view destination_root, std::u16string_view output_folder_name);

// The check before each mailbox folder: destination root + output folder name + "\" +
// display name longer than 244 characters.
bool FolderPathTooLong(std::u16string_view destination_root, std::u16string_view output_folder_name,
                       std::u16string_view display_name);

}  // namespace ostrel
