// Sets the process-wide default name counters back to 0, so that each test sees the names a
// fresh program gives.
#pragma once

#include "naming/default_name_counters.h"

namespace ostrel {

inline void ResetDefaultNameCounters() {
  DefaultNameCounters& counters = TheDefaultNameCounters();
  for (auto* counter : {&counters.email, &counters.calendar, &counters.task, &counters.contact,
                        &counters.journal, &counters.preview})
    counter->store(0);
}

}  // namespace ostrel
