// Small hand-made databases for the tests of the Notes stand-in and of the code built on it.
#pragma once

#include <string>
#include <vector>

#include "platform/notesapi/nsf_writer.h"

namespace ostrel::test {

// A view or folder of a test database; its entries are indexes into the database's notes.
struct TestView {
  std::string name;
  bool folder;
  std::vector<int> notes;
};

// Writes notes and views to a new database at path, with an access setting that admits
// everyone when readable (no one otherwise); returns the note IDs in the order of notes.
// A failure to write fails the running test.
std::vector<LNNOTEID> WriteTestDatabase(const std::string& path, const std::vector<NsfNote>& notes,
                                        const std::vector<TestView>& views, bool readable);

// Damage that NsfWriter never makes, for the tests of what the reader does with it. Runs SQL
// statements on the database at path (for example a name stored as invalid UTF-8, or an
// attachment size that does not match its data); a failure fails the running test.
void AlterTestDatabase(const std::string& path, const std::string& sql);

// Makes one leaf page of table unreadable (the middle one of its leaves in file order); returns
// false when the table has fewer than three leaf pages.
bool DamageTablePage(const std::string& path, const std::string& table);

}  // namespace ostrel::test
