/*
 * Tests for the helpers that turn directory-style names and address lists into display text.
 * Cleaning strips name markers and dots and spaces long lists. Choosing takes the longest cleaned
 * value of a group. Flattening turns control characters into blanks. The recipient block joins the
 * To, CC and BCC groups with CRLF. Each test is a table of input and expected output, with the
 * input echoed on failure.
 */
#include "render/address_text.h"

#include <gtest/gtest.h>

#include "platform/os/text.h"

namespace ostrel {
namespace {

// The "CN=" prefix and the text from "/O=" onward are removed only when both are present; an
// "/OU=" part before "/O=" stays.
TEST(ToCommonName, KeepsTheNameBeforeTheOrganisation) {
  struct Case {
    std::u16string in, want;
  } cases[] = {
      {u"CN=Ann Lee/O=Org", u"Ann Lee"},
      {u"CN=Ann Lee/OU=Sales/O=Org", u"Ann Lee/OU=Sales"},
      {u"ann.lee", u"ann.lee"},
      {u"CN=Ann Lee", u"CN=Ann Lee"},              // no "/O="
      {u"Ann CN=Lee/O=Org", u"Ann CN=Lee/O=Org"},  // does not begin with "CN="
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToCommonName(c.in), c.want) << N(c.in);
}

// Markers, dots and spaces are deleted repeatedly, so "CCN=N=x" loses "CN=" twice and ends as "x".
// A lone dot is kept. A 32-character list stays as it is, while a 33-character one gets " ; "
// between entries.
TEST(CleanAddressList, DeletesMarkersAndSpacesLongLists) {
  struct Case {
    std::u16string in, want;
  } cases[] = {
      {u"CN=Ann Lee/OU=Sales/O=Org;CN=Bo Yu/O=Org", u"Ann Lee/Sales/Org;Bo Yu/Org"},
      {u"a .b. c.;d", u"abcd"},
      {u"CCN=N=x", u"x"},                                                              // until none is left
      {u"aaaaaaaaaaaaaaa;bbbbbbbbbbbbbbbb", u"aaaaaaaaaaaaaaa;bbbbbbbbbbbbbbbb"},      // 32
      {u"aaaaaaaaaaaaaaa;bbbbbbbbbbbbbbbbb", u"aaaaaaaaaaaaaaa ; bbbbbbbbbbbbbbbbb"},  // 33
      {u".", u"."},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanAddressList(c.in), c.want) << N(c.in);
}

// "CN=abc" cleans to "abc" and so outruns "ab"; on equal lengths, such as "." and "x", the earlier
// argument wins.
TEST(LongestOf, CleansEachAndPrefersTheEarlierOnTies) {
  EXPECT_EQ(LongestOf(u".", u"x", u""), u".");
  EXPECT_EQ(LongestOf(u"ab", u"CN=abc", u"xy"), u"abc");
  EXPECT_EQ(LongestOf(u"", u"", u"z"), u"z");
  EXPECT_EQ(LongestOf(u"aa", u"bb", u"cc"), u"aa");
}

TEST(ToSingleLine, ControlCharactersBecomeBlanks) {
  // Tab, CR, LF and U+0081 each become one blank, so "\r\n" becomes two.
  EXPECT_EQ(ToSingleLine(u"a\tb\r\nc\u0081d"), u"a b  c d");
}

// The To group has no prefix, while the CC and BCC groups get "CC:" and "BCC:". A group that
// cleans to nothing, or to a lone dot on its own, is left out, together with its line break.
TEST(RecipientBlock, GroupsAndLineBreaks) {
  struct Case {
    const char* what;
    RecipientItems items;
    std::u16string want;
  } cases[] = {
      {"recipients only", {.SendTo = u"Ann Lee"}, u"Ann Lee"},
      {"recipient and copy", {.SendTo = u"Ann Lee", .CopyTo = u"Bo Yu"}, u"Ann Lee\r\nCC:Bo Yu"},
      {"all three", {.SendTo = u"A", .CopyTo = u"B", .BlindCopyTo = u"C"}, u"A\r\nCC:B\r\nBCC:C"},
      {"only blind copies", {.InetBlindCopyTo = u"CN=Cy Po/O=Org"}, u"BCC:Cy Po/Org"},
      {"copies without recipients", {.EnterCopyTo = u"B", .BlindCopyTo = u"C"}, u"CC:B\r\nBCC:C"},
      {"a lone dot is no value", {.SendTo = u"."}, u""},
      {"dot beside a value: the longest, the earlier on ties", {.SendTo = u".", .InetSendTo = u"x"}, u"."},
      {"longest of the group", {.SendTo = u"Ann", .InetSendTo = u"ann@example.com"}, u"ann@example.com"},
      {"copy that cleans to nothing", {.SendTo = u"A", .CopyTo = u". "}, u"A"},
      {"long copy list is spaced",
       {.SendTo = u"A", .CopyTo = u"aaaaaaaaaaaaaaaa;bbbbbbbbbbbbbbbbb"},
       u"A\r\nCC:aaaaaaaaaaaaaaaa ; bbbbbbbbbbbbbbbbb"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildRecipientBlock(c.items), c.want) << c.what;
}

}  // namespace
}  // namespace ostrel
