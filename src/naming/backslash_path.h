// Paths inside the converter ("backslash paths") and their form on disk.
//
// The converter builds every output path as wide text with "\" between its levels, exactly as
// the naming rules describe them (destination root + "\" + output folder name + "\" + ...), and
// counts every length limit on that text in UTF-16 code units. Notes folder names keep their
// "\" inside such a path, so "Projects\2009\" stands for two directory levels.
//
// A backslash path reaches the file system only through ToDiskPath, the one place where "\"
// becomes "/" and the text becomes UTF-8. A destination root chosen on Linux ("/home/ann/Out")
// is used as the start of a backslash path unchanged: its "/" stay "/" on disk. A "\" inside the
// destination root is therefore read as a separator too; the destination dialog is the place
// to refuse such a root.
//
// Names taken from documents never hold "\" or "/" (CleanName replaces both), and MapFolderName
// makes every level of a Notes folder name a safe single directory name, so a backslash path built
// from them cannot leave the folder it is built in.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The separator of backslash paths.
inline constexpr char16_t kBackslash = u'\\';

// The disk form of a backslash path: every "\" becomes "/", the text is encoded as UTF-8.
std::string ToDiskPath(std::u16string_view path);

// True when anything (file, folder, symlink, even a dangling one) exists at the backslash path.
bool BackslashPathExists(std::u16string_view path);

// The text with one "\" appended when it does not already end with "\".
std::u16string WithTrailingSeparator(std::u16string_view path);

}  // namespace ostrel
