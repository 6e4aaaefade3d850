// Checking the job runner's PDF in the work folder.
#pragma once

#include <string>

namespace ostrel {

// True when path holds a complete PDF: it starts with "%PDF-" and its last kilobyte holds the
// end-of-file marker "%%EOF".
bool IsCompletePdf(const std::string& path);

}  // namespace ostrel
