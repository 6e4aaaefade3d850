/*
 * Close only raises the flag; Open clears it under the mutex and wakes every thread waiting in
 * Pass, which rechecks it.
 */
#include "ui/pause_gate.h"

namespace ostrel::ui {

void PauseGate::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
}

void PauseGate::Open() {
  {
    std::lock_guard lock(mutex_);
    closed_ = false;
  }
  opened_.notify_all();
}

void PauseGate::Pass() {
  std::unique_lock lock(mutex_);
  opened_.wait(lock, [this] { return !closed_; });
}

}  // namespace ostrel::ui
