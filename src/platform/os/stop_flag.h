// A stop request that long work polls between its units: set from any thread, including a
// signal handler (it only stores to a lock-free atomic), and cleared only by whoever starts new
// work.
#pragma once

#include <atomic>

namespace ostrel {

class StopFlag {
 public:
  void Request() noexcept { flag_.store(1); }
  void Clear() noexcept { flag_.store(0); }
  bool Requested() const noexcept { return flag_.load() != 0; }

 private:
  static_assert(std::atomic<int>::is_always_lock_free, "a signal handler must be able to set it");
  std::atomic<int> flag_{0};
};

}  // namespace ostrel
