/*
 * Stores ended items per folder as packed 64-bit keys, appended in arrival order. A folder is
 * sorted lazily, on the first Contains after an Add arrived out of order, so that later lookups
 * are binary searches.
 */
#include "report/ended_items.h"

#include <algorithm>

namespace ostrel {

namespace {

std::uint64_t Packed(const ItemKey& key) {
  // entry goes through uint32 into the high half and note_id fills the low half; entry 3 with note
  // ID 0x10 gives 0x0000000300000010, and entry -1 wraps to 0xFFFFFFFF.
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.entry)) << 32 | key.note_id;
}

}  // namespace

void EndedItems::Add(const ItemKey& key) {
  Folder& folder = folders_[{key.source, key.server, key.folder}];
  const std::uint64_t item = Packed(key);
  // Items mostly end in the order of their folder: the list stays sorted without sorting.
  if (!folder.items.empty() && item < folder.items.back()) folder.sorted = false;
  folder.items.push_back(item);
}

bool EndedItems::Contains(const ItemKey& key) {
  const auto found = folders_.find({key.source, key.server, key.folder});
  if (found == folders_.end()) return false;
  Folder& folder = found->second;
  // The folder is sorted only once per out-of-order Add; duplicates are kept and binary_search
  // still finds them.
  if (!folder.sorted) {
    std::sort(folder.items.begin(), folder.items.end());
    folder.sorted = true;
  }
  return std::binary_search(folder.items.begin(), folder.items.end(), Packed(key));
}

}  // namespace ostrel
