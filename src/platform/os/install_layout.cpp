#include "platform/os/install_layout.h"

#include <filesystem>
#include <system_error>

#include "platform/os/paths.h"
#include "platform/os/process.h"

namespace ostrel {

std::string HelperFolder() {
  const std::string own = ExecutableFolder();
  // The running program's path is resolved (/proc/self/exe), so "bin/.." can be folded away
  // by name alone.
  const std::filesystem::path installed =
      (std::filesystem::path(own) / OSTREL_HELPER_FOLDER_FROM_BIN).lexically_normal();
  std::error_code ec;
  if (std::filesystem::is_directory(installed, ec)) return installed.string();
  return own;
}

std::string HelperProgram(const std::string& name) { return JoinPath(HelperFolder(), name); }

std::string PrinterSetupCommand() {
  return HelperFolder() == ExecutableFolder() ? "scripts/install-printer.sh" : "ostrel-install-printer";
}

}  // namespace ostrel
