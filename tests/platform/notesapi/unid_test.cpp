/*
 * Tests parsing of UNIDs of 32 hex digits and replica IDs of 16. Either case is accepted and the
 * output is upper case. Wrong lengths, separators, non-hex digits and empty text are rejected.
 */
#include <gtest/gtest.h>

#include "platform/notesapi/unid.h"

namespace {

TEST(Unid, ReadsThirtyTwoHexDigitsOfEitherCaseAndShowsThemUpperCase) {
  const struct {
    const char* text;
    const char* shown;  // nullptr: not a UNID
  } cases[] = {
      {"0123456789abcdef0123456789ABCDEF", "0123456789ABCDEF0123456789ABCDEF"},
      {"4F535452454C00000000000000000001", "4F535452454C00000000000000000001"},
      {"00000000000000000000000000000000", ""},  // the null UNID: none
      {"0123456789ABCDEF0123456789ABCDE", nullptr},
      {"0123456789ABCDEF0123456789ABCDEF0", nullptr},
      {"0123456789ABCDEF-123456789ABCDEF", nullptr},
      {"0123456789ABCDEG0123456789ABCDEF", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<LNUNID> unid = LNUNID::Parse(c.text);
    // A case must fail to parse exactly when its shown is nullptr, and a parsed case must show the
    // expected text.
    ASSERT_EQ(unid.has_value(), c.shown != nullptr) << c.text;
    if (unid) {
      EXPECT_EQ(unid->Text(), c.shown) << c.text;
    }
  }
}

TEST(Unid, AReplicaIdIsSixteenHexDigits) {
  EXPECT_EQ(ReplicaIdText("85257d5a0053B0E2"), "85257D5A0053B0E2");
  // The bad inputs are one digit short, one digit too many, one with a separator, and an empty
  // string.
  for (const char* bad : {"85257D5A0053B0E", "85257D5A0053B0E23", "85257D5A:053B0E2", ""})
    EXPECT_FALSE(ReplicaIdText(bad)) << bad;
}

}  // namespace
