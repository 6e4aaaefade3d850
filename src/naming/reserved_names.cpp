/*
 * Keeps a process-wide set of reserved paths behind one mutex. Each call locks, converts the path
 * with ToDiskPath, and inserts, looks up or clears.
 */
#include "naming/reserved_names.h"

#include <mutex>
#include <unordered_set>

#include "naming/backslash_path.h"

namespace ostrel {

namespace {

// Kept as disk paths, so that "\" and "/" between levels name the same place.
struct Reserved {
  std::mutex mutex;
  std::unordered_set<std::string> paths;
};

Reserved& TheReserved() {
  // Constructed on first use; a function-local static is initialized once even under concurrent
  // calls.
  static Reserved reserved;
  return reserved;
}

}  // namespace

void ReserveName(std::u16string_view path) {
  Reserved& r = TheReserved();
  const std::lock_guard<std::mutex> lock(r.mutex);
  r.paths.insert(ToDiskPath(path));
}

bool NameReserved(std::u16string_view path) {
  Reserved& r = TheReserved();
  const std::lock_guard<std::mutex> lock(r.mutex);
  // With no reservations the answer is false without converting the path.
  return !r.paths.empty() && r.paths.count(ToDiskPath(path)) != 0;
}

void ClearReservedNames() {
  Reserved& r = TheReserved();
  const std::lock_guard<std::mutex> lock(r.mutex);
  r.paths.clear();
}

}  // namespace ostrel
