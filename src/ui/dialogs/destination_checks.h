// Checks of a folder chosen as the destination of PDFs, shared by the destination dialogs:
// it must exist as a folder, be an absolute path without "\" (which the converter's paths
// would read as a separator), and be writable. The message of the first check that fails,
// or nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::ui {

inline constexpr std::u16string_view kInvalidFolderMessage = u"Please enter valid folder path.";
inline constexpr std::u16string_view kBackslashFolderMessage =
    u"Please select a folder whose path has no \"\\\" in it.";
inline constexpr std::u16string_view kReadOnlyFolderMessage =
    u"Please select a folder where you can save files.";

std::optional<std::u16string_view> DestinationFolderProblem(std::u16string_view folder);

}  // namespace ostrel::ui
