// Ctrl-C and SIGTERM during a conversion: the first asks the target to stop after the current
// item (and says so on standard error unless quiet), a second one ends the program at once.
// Target has RequestStop() and StopRequested(), both safe to call from a signal handler
// (lock-free atomics only). One StopSignals per Target type at a time.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>
#include <vector>

namespace ostrel {

template <class Target>
class StopSignals {
 public:
  explicit StopSignals(Target& target, std::initializer_list<int> signals = {SIGINT, SIGTERM},
                       bool quiet = false) {
    quiet_.store(quiet);
    active_.store(&target);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : signals) {
      old_.push_back({sig, {}});
      ::sigaction(sig, &action, &old_.back().second);
    }
  }
  ~StopSignals() {
    for (const auto& [sig, old] : old_) ::sigaction(sig, &old, nullptr);
    active_.store(nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  static void OnSignal(int sig) {
    Target* target = active_.load();
    if (!target || target->StopRequested()) {
      ::signal(sig, SIG_DFL);
      ::raise(sig);
      return;
    }
    target->RequestStop();
    if (quiet_.load()) return;
    static const char kMessage[] = "\nostrelconv: stop requested, finishing the current item\n";
    [[maybe_unused]] const ssize_t written = ::write(2, kMessage, sizeof kMessage - 1);
  }

  static inline std::atomic<Target*> active_{nullptr};
  static inline std::atomic<bool> quiet_{false};
  std::vector<std::pair<int, struct sigaction>> old_;
};

}  // namespace ostrel
