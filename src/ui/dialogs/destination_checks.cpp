/*
 * Converts the folder to UTF-8 and checks, in order, that it is non-empty, starts with "/", is an
 * existing directory, has no "\", and has write and search permission; returns the first failing
 * check's message.
 */
#include "ui/dialogs/destination_checks.h"

#include <unistd.h>

#include <filesystem>

#include "platform/os/text.h"

namespace ostrel::ui {

std::optional<std::u16string_view> DestinationFolderProblem(std::u16string_view folder) {
  const std::string path = Utf16ToUtf8(folder);
  std::error_code ec;
  if (path.empty() || path[0] != '/' || !std::filesystem::is_directory(path, ec))
    return kInvalidFolderMessage;
  if (folder.find(u'\\') != std::u16string_view::npos) return kBackslashFolderMessage;
  if (::access(path.c_str(), W_OK | X_OK) != 0) return kReadOnlyFolderMessage;
  return std::nullopt;
}

}  // namespace ostrel::ui
