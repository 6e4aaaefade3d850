/*
 * Tests the two name-based rules for mailbox views. IsListedView decides whether a view is
 * offered, by exact, case-sensitive name, unless its second argument lists everything.
 * FolderIconCode gives an image code from the exact name and, for some names, the entry count.
 */
#include "notes/folder_filter.h"

#include <gtest/gtest.h>

#include "platform/os/text.h"

namespace ostrel {
namespace {

TEST(FolderFilterTest, ListsViewsWhoseNamesCarryAMarkCaseSensitively) {
  const struct {
    const char16_t* name;
    bool listed;
  } cases[] = {
      {u"($Sent)", true},           {u"($Drafts)", true},
      {u"($JunkMail)", true},       {u"($ToDo)", true},
      {u"($Journal)", true},        {u"($Follow-Up)", true},
      {u"My Contacts", true},       {u"By Diary Date", true},
      {u"Mail by Category", false}, {u"Mail By Category", true},
      {u"All Documents", true},     {u"($All)", true},
      {u"($Meetings)", true},       {u"($Meetings)x", false},
      {u"($Inbox)", false},         {u"($Alarms)", false},
      {u"($Calendar)", false},      {u"($sent)", false},
      {u"my contacts", false},      {u"", false},
  };
  // A trailing "x" or a different case stops a match. With true as the second argument, every name
  // is listed, the empty one included.
  for (const auto& c : cases) {
    EXPECT_EQ(IsListedView(c.name, false), c.listed) << N(c.name);
    EXPECT_TRUE(IsListedView(c.name, true)) << N(c.name);
  }
}

TEST(FolderFilterTest, IconCodesByExactName) {
  const struct {
    const char16_t* name;
    long entries;
    int code;
  } cases[] = {
      {u"($Inbox)", 0, 8},    {u"($Sent)", 3, 10},  {u"($Trash)", 1, 7},      {u"($JunkMail)", 0, 7},
      {u"My Contacts", 2, 4}, {u"($Alarms)", 0, 3}, {u"($Calendar)", 5, 3},   {u"($Meetings)", 0, 3},
      {u"($Drafts)", 4, 1},   {u"($ToDo)", 0, 5},   {u"By Diary Date", 1, 9}, {u"Projects", 0, 1},
      {u"Projects", 1, 2},    {u"($inbox)", 0, 1},  {u"($Inbox)\\", 7, 2},
  };
  // Unmatched names fall back to a code that depends only on whether there are entries: "Projects"
  // gives 1 at 0 entries and 2 at 1. "($inbox)" and "($Inbox)\" miss the table because of case and
  // the trailing "\", so they follow that rule.
  for (const auto& c : cases)
    EXPECT_EQ(FolderIconCode(c.name, c.entries), c.code) << N(c.name) << " " << c.entries;
}

}  // namespace
}  // namespace ostrel
