// Names of mailbox folders: the table of system folders, the output folder name (a backslash path
// relative to the output base folder) and the display name shown in captions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// The output folder name of a mailbox folder name such as "($Inbox)\". System folders map
// through the table ("($Inbox)\" -> "Inbox\", "($Meetings)\" -> "Calendar\", ...; exact,
// case-sensitive). Any other name keeps its text and its "\" levels ("Projects\2009\" gives
// two directory levels), but every level is made a safe single directory name, because the
// name comes from the mailbox: an empty, "." or ".." level becomes "_", "_" or "__", "/" and
// NUL become "_", and a level is cut to fit the file system's name limit.
std::u16string MapFolderName(std::u16string_view folder_name);

// The output folder names of all the views and folders of a database, given their names (each
// with its trailing "\") in the database's order: MapFolderName of each, except that a name
// that an earlier view or folder already has gets, after its last level, the smallest number
// 0, 1, 2, ... that makes an output folder name no other of them has. Two folders "Projects\"
// so go to "Projects\" and "Projects0\", each into a folder of its own.
std::vector<std::u16string> DistinctOutputFolderNames(const std::vector<std::u16string>& folder_names);

// The display name for captions: "Inbox", "Calendar", ... for the system folders, otherwise
// the folder name unchanged (trailing "\" included).
std::u16string DisplayFolderName(std::u16string_view folder_name);

}  // namespace ostrel
