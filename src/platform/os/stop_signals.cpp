/*
 * Routes stop signals to StopFlags. The constructor installs OnSignal for each signal and makes
 * itself the one active instance, and the destructor restores the saved handlers. The first signal
 * sets every flag and writes the message, and a signal arriving after the first flag is already
 * set gets the default action.
 */
#include "platform/os/stop_signals.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace ostrel {

namespace {

std::atomic<const StopSignals*> active{nullptr};

}  // namespace

StopSignals::StopSignals(std::initializer_list<StopFlag*> flags, std::initializer_list<int> signals,
                         const char* message)
    : flags_(flags), message_(message) {
  active.store(this);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : signals) {
    old_.push_back({sig, {}});
    ::sigaction(sig, &action, &old_.back().second);
  }
}

StopSignals::~StopSignals() {
  for (const auto& [sig, old] : old_) ::sigaction(sig, &old, nullptr);
  active.store(nullptr);
}

void StopSignals::OnSignal(int sig) {
  const StopSignals* self = active.load();
  // Re-raising with SIG_DFL lets a second signal, or one with no active instance or no flags, end
  // the process as usual.
  if (!self || self->flags_.empty() || self->flags_.front()->Requested()) {
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  for (StopFlag* flag : self->flags_) flag->Request();
  if (self->message_) {
    [[maybe_unused]] const ssize_t written = ::write(2, self->message_, std::strlen(self->message_));
  }
}

void IgnoreSignal(int sig) { ::signal(sig, SIG_IGN); }

IgnoredSigpipe::IgnoredSigpipe() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old_);
}

IgnoredSigpipe::~IgnoredSigpipe() { ::sigaction(SIGPIPE, &old_, nullptr); }

}  // namespace ostrel
