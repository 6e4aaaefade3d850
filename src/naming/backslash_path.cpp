/*
 * Converts backslash paths to their on-disk UTF-8 form and tests for existence on that form.
 */
#include "naming/backslash_path.h"

#include <sys/stat.h>

#include "platform/os/text.h"

namespace ostrel {

std::string ToDiskPath(std::u16string_view path) {
  std::string disk = Utf16ToUtf8(path);
  for (char& c : disk) {
    if (c == '\\') c = '/';
  }
  return disk;
}

bool BackslashPathExists(std::u16string_view path) {
  struct stat st;
  // lstat does not follow a symlink, so a dangling link still counts as existing.
  return ::lstat(ToDiskPath(path).c_str(), &st) == 0;
}

std::u16string WithTrailingSeparator(std::u16string_view path) {
  std::u16string out(path);
  if (out.empty() || out.back() != kBackslash) out.push_back(kBackslash);
  return out;
}

}  // namespace ostrel
