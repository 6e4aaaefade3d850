/*
 * Checks IsIsoDateTime against a table of date strings, each paired with whether it should be
 * accepted as a creation date.
 */
#include "pdf/direct/pdf_metadata.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Accepted forms end with nothing, Z, or a signed hh:mm offset; a space separator, a one-digit
// offset hour, a trailing blank, month 13, hour 24 and year 0000 are all refused.
TEST(PdfMetadata, OnlyWellFormedDatesBecomeTheCreationDate) {
  struct Case {
    const char* date;
    bool valid;
  } cases[] = {
      {"2009-03-04T10:15:00", true},       {"2009-03-04T10:15:00Z", true},
      {"2009-03-04T10:15:00+05:30", true}, {"1999-12-31T23:59:59-08:00", true},
      {"", false},                         {"2009-03-04", false},
      {"2009-13-04T10:15:00", false},      {"2009-03-04T24:00:00", false},
      {"2009-03-04 10:15:00", false},      {"2009-03-04T10:15:00+5:30", false},
      {"2009-03-04T10:15:00X", false},     {"2009-03-04T10:15:00+05:30 ", false},
      {"0000-01-01T00:00:00", false},      {"2009-0a-04T10:15:00", false},
  };
  // Streaming the date into the message names the failing case, since every case runs inside this
  // one test.
  for (const Case& c : cases) EXPECT_EQ(IsIsoDateTime(c.date), c.valid) << c.date;
}

}  // namespace
}  // namespace ostrel
