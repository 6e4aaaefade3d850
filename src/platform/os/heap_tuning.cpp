#include "platform/os/heap_tuning.h"

#include <malloc.h>

namespace ostrel {

void KeepHeapBetweenItems() {
  constexpr int kMegabyte = 1024 * 1024;
  ::mallopt(M_TRIM_THRESHOLD, 64 * kMegabyte);
  ::mallopt(M_TOP_PAD, 4 * kMegabyte);
  ::mallopt(M_MMAP_THRESHOLD, 32 * kMegabyte);  // glibc's largest on 64-bit systems
}

}  // namespace ostrel
