// Header helpers for the mapping of Internet headers to Notes items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mime/mime_message.h"

namespace {

// DecodeHeaderText must decode encoded words to UTF-8 and join adjacent encoded words across a
// fold. It must unfold plain folded lines into one space and read raw 8-bit bytes as Windows-1252
// when they are not valid UTF-8, while valid UTF-8 bytes pass as they are. It must drop control
// characters, both raw ones and those inside encoded words.
TEST(Headers, DecodeHeaderText) {
  const std::pair<std::string, std::string> cases[] = {
      {"=?UTF-8?B?R3LDvMOfZQ==?=", "Grüße"},
      {"=?ISO-8859-1?Q?caf=E9?= au lait", "café au lait"},
      {"=?ISO-2022-JP?B?GyRCRnxLXDhsGyhC?=", "日本語"},
      {"=?utf-8?q?one?=\r\n =?utf-8?q?_two?=", "one two"},  // adjacent words join, folding goes
      {"Re: plain\r\n\tfolded", "Re: plain folded"},
      {"R\xE9sum\xE9", "Résumé"},                         // raw 8-bit, not UTF-8: Windows-1252
      {"R\xC3\xA9sum\xC3\xA9", "Résumé"},                 // raw UTF-8
      {"bell\x07 and =?UTF-8?Q?nl=0A?=", "bell and nl"},  // no control characters
      {"", ""}};
  // Streaming the raw header after EXPECT_EQ names the failing case in the report.
  for (const auto& [raw, text] : cases) EXPECT_EQ(mime::DecodeHeaderText(raw), text) << raw;
}

// Quotes around a display name go while the comma inside stays, and a decoded name keeps its
// address. A group yields its members without the group name, and an empty group yields only its
// name.
TEST(Headers, DecodeAddresses) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"Anna Berg <anna@example.com>", {"Anna Berg <anna@example.com>"}},
      {"bob@example.org", {"bob@example.org"}},
      {"\"Berg, Anna\" <anna@example.com>, bob@example.org",
       {"Berg, Anna <anna@example.com>", "bob@example.org"}},
      {"=?UTF-8?Q?J=C3=B6rg?= <j@example.de>", {"Jörg <j@example.de>"}},
      {"team: a@example.com, B <b@example.com>;", {"a@example.com", "B <b@example.com>"}},
      {"undisclosed-recipients:;", {"undisclosed-recipients"}},
      {"", {}}};
  for (const auto& [raw, list] : cases) EXPECT_EQ(mime::DecodeAddresses(raw), list) << raw;
}

TEST(Headers, ParseDateKeepsItsZone) {
  struct Case {
    const char* raw;
    int y, mo, d, h, mi, s, zone;
    bool has_zone;
  };
  // zone_minutes counts minutes east of UTC: -0400 gives -240, +0530 gives 330 and the zone name
  // PST gives -480. A time without seconds (23:32) gives second 0, and a trailing comment such as
  // "(IST)" is ignored. Both "-0000" and no zone at all give 0 with has_zone false, so only
  // has_zone tells them from "+0000".
  for (const Case& c : {Case{"Tue, 5 Aug 2014 13:18:33 -0400", 2014, 8, 5, 13, 18, 33, -240, true},
                        Case{"5 Aug 2014 23:59:00 +0530 (IST)", 2014, 8, 5, 23, 59, 0, 330, true},
                        Case{"Fri, 21 Nov 1997 09:55:06 -0600", 1997, 11, 21, 9, 55, 6, -360, true},
                        Case{"Thu, 13 Feb 1969 23:32 -0330", 1969, 2, 13, 23, 32, 0, -210, true},
                        Case{"Mon, 1 Jan 2024 08:00:00 PST", 2024, 1, 1, 8, 0, 0, -480, true},
                        Case{"Mon, 1 Jan 2024 08:00:00 -0000", 2024, 1, 1, 8, 0, 0, 0, false},
                        Case{"Mon, 1 Jan 2024 08:00:00", 2024, 1, 1, 8, 0, 0, 0, false}}) {
    const auto date = mime::ParseDate(c.raw);
    ASSERT_TRUE(date.has_value()) << c.raw;
    EXPECT_EQ(std::vector<int>({date->year, date->month, date->day, date->hour, date->minute, date->second}),
              std::vector<int>({c.y, c.mo, c.d, c.h, c.mi, c.s}))
        << c.raw;
    EXPECT_EQ(date->zone_minutes, c.zone) << c.raw;
    EXPECT_EQ(date->has_zone, c.has_zone) << c.raw;
  }
  // Empty text, text with no date and fields out of range must all give no value rather than a
  // clamped date.
  for (const char* bad : {"", "yesterday", "32 Foo 2014 99:99"})
    EXPECT_FALSE(mime::ParseDate(bad).has_value()) << bad;
}

}  // namespace
