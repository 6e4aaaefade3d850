/*
 * Builds and damages SQLite-backed test databases. WriteTestDatabase drives NsfWriter through
 * Create, SetAccess, the notes, the views and Finish. AlterTestDatabase runs raw SQL on a finished
 * file. DamageTablePage finds a table's leaf pages through SQLite's dbstat table and overwrites
 * one byte of the middle one. The first two report failures through gtest expectations rather than
 * a return value.
 */
#include "test_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

namespace ostrel::test {

std::vector<LNNOTEID> WriteTestDatabase(const std::string& path, const std::vector<NsfNote>& notes,
                                        const std::vector<TestView>& views, bool readable) {
  NsfWriter writer;
  std::string error;
  EXPECT_TRUE(writer.Create(path, &error)) << error;
  writer.SetAccess(readable);
  std::vector<LNNOTEID> ids;
  // Notes are added before views so their IDs exist when the view entries are built.
  for (const NsfNote& n : notes) ids.push_back(writer.AddNote(n));
  for (const TestView& v : views) {
    std::vector<LNNOTEID> entries;
    // Each index picks the ID received by the note at that position in notes.
    for (int i : v.notes) entries.push_back(ids[static_cast<std::size_t>(i)]);
    writer.AddView(v.name, v.folder, entries);
  }
  EXPECT_TRUE(writer.Finish(&error)) << error;
  return ids;
}

void AlterTestDatabase(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE the file must already exist.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "") << "\n"
      << sql;
  // sqlite3_free accepts the null message left when exec succeeds.
  sqlite3_free(error);
  sqlite3_close(db);
}

bool DamageTablePage(const std::string& path, const std::string& table) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
  std::vector<long long> leaves;
  long long page_size = 0;
  sqlite3_stmt* st = nullptr;
  const std::string sql =
      "SELECT pageno, pgsize FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY pageno";
  // If dbstat is not available, prepare fails, leaves stays empty and the function returns false
  // below.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      leaves.push_back(sqlite3_column_int64(st, 0));
      // Every row gives the same page size, and the last one read is kept.
      page_size = sqlite3_column_int64(st, 1);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (leaves.size() < 3) return false;
  // A page type that no b-tree page has: SQLite refuses the page as damaged.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  // Page numbers start at 1, so page p starts at byte (p - 1) * page_size. For example, page 5
  // with 4096-byte pages starts at byte 16384, and its first byte is the page type.
  file.seekp((leaves[leaves.size() / 2] - 1) * page_size);
  file.put('\x55');
  return static_cast<bool>(file);
}

}  // namespace ostrel::test
