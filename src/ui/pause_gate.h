// The pause gate of a worker: the GUI thread closes it while it asks the user whether to stop,
// and the worker, which passes the gate at each of its check points, waits there until the
// gate opens again. This stands in for suspending and resuming the worker thread: while the
// question is open the worker can neither finish nor change what the user sees.
#pragma once

#include <condition_variable>
#include <mutex>

namespace ostrel::ui {

class PauseGate {
 public:
  void Close();
  void Open();
  // Returns at once while the gate is open; otherwise waits until it opens.
  void Pass();

 private:
  mutable std::mutex mutex_;
  std::condition_variable opened_;
  bool closed_ = false;
};

}  // namespace ostrel::ui
