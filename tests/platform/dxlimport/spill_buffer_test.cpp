#include "platform/dxlimport/spill_buffer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_env.h"

namespace ostrel::dxl {
namespace {

std::string ReadAll(SpillBuffer& b) {
  std::string out(static_cast<std::size_t>(b.Size()), '\0');
  EXPECT_TRUE(b.Read(out.data(), out.size()));
  char extra;
  EXPECT_FALSE(b.Read(&extra, 1));
  return out;
}

TEST(SpillBuffer, ValuesBeyondTheLimitGoToAnUnlinkedFileAndComeBackWhole) {
  const std::string dir = test::MakeTempFolder("spill");
  SpillBuffer buffer(dir, 10);
  std::string value;
  for (int i = 0; i < 1000; ++i) {
    const std::string piece = std::to_string(i) + std::string(1, static_cast<char>(i));
    value += piece;
    ASSERT_TRUE(buffer.Append(piece));
  }
  EXPECT_EQ(ReadAll(buffer), value);
  // The temporary file has no name on disk.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  // Reused for a small value, then a large one again.
  buffer.Clear();
  ASSERT_TRUE(buffer.Append("short"));
  EXPECT_EQ(ReadAll(buffer), "short");
  buffer.Clear();
  ASSERT_TRUE(buffer.Append(std::string(50, 'y')));
  EXPECT_EQ(ReadAll(buffer), std::string(50, 'y'));
}

TEST(SpillBuffer, AFolderThatCannotHoldTheFileIsAnError) {
  SpillBuffer buffer(test::MakeTempFolder("spill") + "/missing", 4);
  EXPECT_TRUE(buffer.Append("abc"));
  EXPECT_FALSE(buffer.Append("defgh"));
  EXPECT_NE(buffer.Error().find("cannot make a temporary file"), std::string::npos);
  EXPECT_FALSE(buffer.Append("more"));
}

}  // namespace
}  // namespace ostrel::dxl
