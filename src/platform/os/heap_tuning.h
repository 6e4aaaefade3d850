// The allocator's settings for a process that converts item after item. Each item allocates
// and frees a few megabytes (its document, layout and PDF); glibc's defaults give the top of
// the heap back to the kernel after an item and take it again for the next, two system calls
// and a TLB flush per item, and map every large buffer afresh. The peak resident memory is the
// same either way: what is kept is what the largest item used.
#pragma once

namespace ostrel {

// Keeps freed heap memory for the next item: the heap's top is given back only beyond 64 MB,
// grown in steps of 4 MB, and buffers up to 32 MB come from the heap instead of their own
// mappings. Call once, before the conversion starts.
void KeepHeapBetweenItems();

}  // namespace ostrel
