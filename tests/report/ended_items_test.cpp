#include "report/ended_items.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

ItemKey Key(const std::string& folder, long entry, std::uint32_t note_id,
            const std::string& source = "a.nsf") {
  return ItemKey{source, "", folder, entry, note_id};
}

// Items are told apart by every part of their key, whatever order they ended in.
TEST(EndedItems, KnowsExactlyTheItemsAdded) {
  EndedItems ended;
  for (const ItemKey& key : {Key("Inbox\\", 1, 0x10), Key("Inbox\\", 3, 0x30), Key("Inbox\\", 2, 0x20),
                             Key("Sent\\", 1, 0x40), Key("Inbox\\", 4, 0xFFFFFFFF, "b.nsf")})
    ended.Add(key);
  struct Case {
    ItemKey key;
    bool ended;
  } cases[] = {
      {Key("Inbox\\", 1, 0x10), true},
      {Key("Inbox\\", 2, 0x20), true},
      {Key("Inbox\\", 3, 0x30), true},
      {Key("Sent\\", 1, 0x40), true},
      {Key("Inbox\\", 4, 0xFFFFFFFF, "b.nsf"), true},
      {Key("Inbox\\", 2, 0x30), false},  // another note at a known position
      {Key("Inbox\\", 5, 0x30), false},  // a known note at another position
      {Key("Sent\\", 1, 0x10), false},
      {Key("Inbox\\", 1, 0x10, "b.nsf"), false},
      {ItemKey{"a.nsf", "server", "Inbox\\", 1, 0x10}, false},
      {Key("Drafts\\", 1, 0x10), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ended.Contains(c.key), c.ended) << c.key.source << " " << c.key.folder << " " << c.key.entry;
  // Adding after a look-up keeps both the old and the new items.
  ended.Add(Key("Inbox\\", 0, 0x01));
  EXPECT_TRUE(ended.Contains(Key("Inbox\\", 0, 0x01)));
  EXPECT_TRUE(ended.Contains(Key("Inbox\\", 3, 0x30)));
}

}  // namespace
}  // namespace ostrel
