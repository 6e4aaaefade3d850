#include "test_database.h"

#include <gtest/gtest.h>

namespace ostrel::test {

std::vector<LNNOTEID> WriteTestDatabase(const std::string& path, const std::vector<NsfNote>& notes,
                                        const std::vector<TestView>& views, bool readable) {
  NsfWriter writer;
  std::string error;
  EXPECT_TRUE(writer.Create(path, &error)) << error;
  writer.SetAccess(readable);
  std::vector<LNNOTEID> ids;
  for (const NsfNote& n : notes) ids.push_back(writer.AddNote(n));
  for (const TestView& v : views) {
    std::vector<LNNOTEID> entries;
    for (int i : v.notes) entries.push_back(ids[static_cast<std::size_t>(i)]);
    writer.AddView(v.name, v.folder, entries);
  }
  EXPECT_TRUE(writer.Finish(&error)) << error;
  return ids;
}

}  // namespace ostrel::test
