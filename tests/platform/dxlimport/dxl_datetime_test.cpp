#include "platform/dxlimport/dxl_datetime.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel::dxl {
namespace {

TEST(DxlDatetime, KeepsTheWallClockAndTheZone) {
  const std::vector<std::pair<const char*, const char*>> good = {
      {"20090302T091500,00+01", "2009-03-02T09:15:00+01:00"},
      {"20090310T233000,52-05", "2009-03-10T23:30:00-05:00"},
      {"20090310T233000-0530", "2009-03-10T23:30:00-05:30"},
      {"20090310T233000+05:30", "2009-03-10T23:30:00+05:30"},
      {"20090310T000000Z", "2009-03-10T00:00:00+00:00"},
      {"T170000,00-08", "17:00:00-08:00"},
      {"20090310T120000", "2009-03-10T12:00:00"},
      {"20090310T120000.5", "2009-03-10T12:00:00"},
      {"20090311", "2009-03-11"},
      {"T060306,52", "06:03:06"},
      {"  20090311\n", "2009-03-11"},
  };
  for (const auto& [dxl, stored] : good) {
    std::string out;
    EXPECT_TRUE(StoredDatetime(dxl, &out)) << dxl;
    EXPECT_EQ(out, stored) << dxl;
  }
  for (const char* bad :
       {"", "2009-03-11", "20091311", "20090230T250000", "20090310T1200", "20090310T120000,",
        "20090310T120000+1", "20090310T120000+24", "20090310T120000-0560", "20090310T120000 yesterday",
        "T246000", "20090310X120000", "200903101", "yesterday"}) {
    std::string out = "unchanged";
    EXPECT_FALSE(StoredDatetime(bad, &out)) << bad;
    EXPECT_EQ(out, "unchanged");
  }
}

}  // namespace
}  // namespace ostrel::dxl
