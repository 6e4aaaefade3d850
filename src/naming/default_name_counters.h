// The process-wide counters behind the default item names (default_names.h): one per item
// kind and one for the preview. They only ever grow while a program runs; the test support
// sets them back between tests.
#pragma once

#include <atomic>

namespace ostrel {

struct DefaultNameCounters {
  std::atomic<unsigned long long> email{0};
  std::atomic<unsigned long long> calendar{0};
  std::atomic<unsigned long long> task{0};
  std::atomic<unsigned long long> contact{0};
  std::atomic<unsigned long long> journal{0};
  std::atomic<unsigned long long> preview{0};
};

DefaultNameCounters& TheDefaultNameCounters();

}  // namespace ostrel
