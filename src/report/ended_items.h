// The items of a run that have ended, held compactly for runs of any size: per folder of a
// source, one 64-bit number per item (its position in the folder and its note ID), so that a
// run of 100,000 items keeps under a megabyte.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "render/item_record.h"

namespace ostrel {

class EndedItems {
 public:
  void Add(const ItemKey& key);
  // True when an item with this key was added.
  bool Contains(const ItemKey& key);

 private:
  struct Folder {
    std::vector<std::uint64_t> items;  // position << 32 | note ID
    bool sorted = true;
  };
  std::map<std::tuple<std::string, std::string, std::string>, Folder> folders_;  // source, server, folder
};

}  // namespace ostrel
