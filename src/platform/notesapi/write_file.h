// Internal: writes a whole file (created or replaced, mode 0666 less the umask). On failure
// nothing is left at path and false is returned.
#pragma once

#include <string>

namespace lnapi {

bool WriteWholeFile(const char* path, const std::string& bytes);

}  // namespace lnapi
