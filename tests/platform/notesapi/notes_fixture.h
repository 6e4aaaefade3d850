// Shared pieces of the Notes stand-in tests: a started session per test, small databases
// written with NsfWriter, and an RTF well-formedness check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/notesapi/lncppapi.h"
#include "platform/notesapi/nsf_writer.h"
#include "test_database.h"

namespace ostrel::test {

// Starts the session (throw-all-errors off) before each test and ends it afterwards.
class NotesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes notes and views to a new database in a fresh folder; returns its path.
  // Each view is (name, is folder, indexes into notes).
  using View = TestView;
  std::string MakeDatabase(const std::vector<NsfNote>& notes, const std::vector<View>& views,
                           bool readable = true);
  // Opens a database by path (fails the test when it cannot).
  LNDatabase OpenDatabase(const std::string& path);
  // Writes S/notes/notes.ini.
  void WriteIni(const std::string& text);

  LNNotesSession session_;
  std::vector<LNNOTEID> ids_;  // note IDs of the last MakeDatabase
};

// Checks that rtf is one well-formed 7-bit RTF group; returns a failure description or "".
std::string RtfProblem(const std::string& rtf);

}  // namespace ostrel::test
