#include "platform/os/heap_tuning.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace ostrel {
namespace {

// A large item's buffer, freed after the item, must be there for the next item: taken from the
// heap rather than a mapping of its own, and not given back to the kernel when it is freed.
TEST(HeapTuning, ALargeItemsFreedBufferStaysForTheNextItem) {
  KeepHeapBetweenItems();
  constexpr std::size_t kBuffer = 16u << 20;
  const struct mallinfo2 before = mallinfo2();
  char* buffer = static_cast<char*>(std::malloc(kBuffer));
  ASSERT_NE(buffer, nullptr);
  std::memset(buffer, 1, kBuffer);
  asm volatile("" : : "r"(buffer) : "memory");  // the allocation is kept
  const struct mallinfo2 held = mallinfo2();
  std::free(buffer);
  const struct mallinfo2 after = mallinfo2();
  EXPECT_EQ(held.hblkhd, before.hblkhd) << "the buffer came from a mapping of its own";
  EXPECT_GE(after.arena, before.arena + kBuffer) << "the freed buffer was given back to the kernel";
}

}  // namespace
}  // namespace ostrel
