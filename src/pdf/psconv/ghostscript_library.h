// The Ghostscript interpreter library, loaded at run time from the path that the job settings
// file names, and the five entry points the job runner calls.
#pragma once

#include <optional>
#include <string>

namespace ostrel {

struct GhostscriptApi {
  using StdioFn = int (*)(void* caller_handle, char* buf, int len);

  int (*new_instance)(void** instance, void* caller_handle) = nullptr;
  int (*set_stdio)(void* instance, StdioFn in, StdioFn out, StdioFn err) = nullptr;
  void (*delete_instance)(void* instance) = nullptr;
  int (*init_with_args)(void* instance, int argc, char** argv) = nullptr;
  int (*exit)(void* instance) = nullptr;
};

// Ghostscript's result codes that matter here: with -dBATCH a finished job may answer "quit";
// "fatal" is what a failed start-up answers.
inline constexpr int kGsErrorQuit = -101;
inline constexpr int kGsErrorFatal = -100;

// Loads the library and resolves every entry point by name. The library stays loaded until the
// process ends. On failure returns nullopt and sets error (library not loadable, or the name of
// the first missing entry point).
std::optional<GhostscriptApi> LoadGhostscript(const std::string& path, std::string& error);

}  // namespace ostrel
