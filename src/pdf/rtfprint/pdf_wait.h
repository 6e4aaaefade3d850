// Waiting for the job runner's PDF in the work folder.
#pragma once

#include <chrono>
#include <string>

namespace ostrel {

// True when path holds a complete PDF: it starts with "%PDF-" and its last kilobyte holds the
// end-of-file marker "%%EOF".
bool IsCompletePdf(const std::string& path);

// Polls until path holds a complete PDF whose size has stopped changing, or timeout passes.
bool WaitForCompletePdf(const std::string& path, std::chrono::milliseconds timeout);

}  // namespace ostrel
