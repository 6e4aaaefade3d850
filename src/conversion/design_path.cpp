/*
 * Bridges backslash-separated design paths to the disk: converts them to UTF-8 with slashes, tests
 * existence with lstat (a dangling symlink counts), and appends a separator only when one is
 * missing.
 */
#include "conversion/design_path.h"

#include <sys/stat.h>

#include "platform/os/text.h"

namespace ostrel {

std::string ToDiskPath(std::u16string_view design_path) {
  std::string disk = Utf16ToUtf8(design_path);
  for (char& c : disk) {
    if (c == '\\') c = '/';
  }
  return disk;
}

bool DesignPathExists(std::u16string_view design_path) {
  struct stat st;
  return ::lstat(ToDiskPath(design_path).c_str(), &st) == 0;
}

std::u16string WithTrailingSeparator(std::u16string_view path) {
  std::u16string out(path);
  if (out.empty() || out.back() != kDesignSeparator) out.push_back(kDesignSeparator);
  return out;
}

}  // namespace ostrel
