/*
 * Opens the Ghostscript shared library with dlopen and fills a GhostscriptApi with the five gsapi
 * functions, looked up by name. Any failure gives nullopt, with a message in error.
 */
#include "pdf/psconv/ghostscript_library.h"

#include <dlfcn.h>

namespace ostrel {

namespace {

template <typename Fn>
bool Resolve(void* lib, const char* name, Fn& fn, std::string& error) {
  void* sym = ::dlsym(lib, name);
  if (!sym) {
    error = std::string("the library has no entry point ") + name;
    return false;
  }
  // Fn is deduced from the member passed in, so each symbol is cast to exactly the signature
  // stored there.
  fn = reinterpret_cast<Fn>(sym);
  return true;
}

}  // namespace

std::optional<GhostscriptApi> LoadGhostscript(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no Ghostscript library is named (Ghostscript was not found when the job was prepared)";
    return std::nullopt;
  }
  // RTLD_NOW resolves the library's symbols at load, so unresolved dependencies fail here rather
  // than during a job.
  void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = ::dlerror();
    error = "cannot load the Ghostscript library " + path + ": " + (why ? why : "unknown reason");
    return std::nullopt;
  }
  GhostscriptApi api;
  // The lookups stop at the first missing name, and its message gets the path in front, e.g.
  // "<path>: the library has no entry point gsapi_exit".
  if (!Resolve(lib, "gsapi_new_instance", api.new_instance, error) ||
      !Resolve(lib, "gsapi_set_stdio", api.set_stdio, error) ||
      !Resolve(lib, "gsapi_delete_instance", api.delete_instance, error) ||
      !Resolve(lib, "gsapi_init_with_args", api.init_with_args, error) ||
      !Resolve(lib, "gsapi_exit", api.exit, error)) {
    error = path + ": " + error;
    return std::nullopt;
  }
  return api;
}

}  // namespace ostrel
