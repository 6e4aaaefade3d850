// Ctrl-C and SIGTERM during long work: the first signal requests every stop flag given (and
// writes a message on standard error, when one is given); a second one, arriving once the first
// flag is set, ends the program at once with the signal's default action. Only one StopSignals
// is active at a time.
#pragma once

#include <signal.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/os/stop_flag.h"

namespace ostrel {

class StopSignals {
 public:
  // flags are not owned and must outlive this object; message (static text) may be null.
  StopSignals(std::initializer_list<StopFlag*> flags, std::initializer_list<int> signals,
              const char* message);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  static void OnSignal(int sig);

  std::vector<StopFlag*> flags_;
  const char* message_;
  std::vector<std::pair<int, struct sigaction>> old_;
};

// The signal is ignored from now on (a worker leaves Ctrl-C to its parent).
void IgnoreSignal(int sig);

// Ignores SIGPIPE while it lives, so that writing to a child that has ended fails with EPIPE
// instead of ending this process.
class IgnoredSigpipe {
 public:
  IgnoredSigpipe();
  ~IgnoredSigpipe();
  IgnoredSigpipe(const IgnoredSigpipe&) = delete;
  IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

 private:
  struct sigaction old_ {};
};

}  // namespace ostrel
